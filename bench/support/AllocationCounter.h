// Heap allocations counted by a replaced global operator new. Only programs built with
// bc_bench(... COUNT_ALLOCATIONS) have the replacement; elsewhere the count stays 0.
#pragma once

#include <cstddef>

/// Allocations made since construction. The count is a plain integer: allocate and read on one
/// thread, as the benchmarks do.
class AllocationCounter {
public:
    AllocationCounter() : start_(total()) {}
    std::size_t count() const { return total() - start_; }
    /// Allocations since the program started.
    static std::size_t total();

private:
    std::size_t start_;
};
