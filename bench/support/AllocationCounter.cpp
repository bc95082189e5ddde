// The replaced global operator new and delete, over malloc and free. The aligned forms are
// replaced too, since cache-line aligned pools go through them.
#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
std::size_t allocations = 0;
}  // namespace

std::size_t AllocationCounter::total() { return allocations; }

void* operator new(std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void* operator new(std::size_t n, std::align_val_t a) {
    ++allocations;
    const std::size_t align = static_cast<std::size_t>(a);
    // aligned_alloc wants a whole number of alignments.
    const std::size_t size = n ? (n + align - 1) / align * align : align;
    if (void* p = std::aligned_alloc(align, size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
