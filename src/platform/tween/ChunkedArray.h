#pragma once
// A growable array whose elements never move: storage comes in fixed chunks, so a reference
// stays valid while user code (a tween's setter or callback) makes new elements. Growing
// allocates one chunk at a time; nothing is freed before the array goes.
#include <cstdint>
#include <memory>
#include <vector>

template <class T, unsigned Shift = 8>
class ChunkedArray {
public:
    static constexpr std::uint32_t kChunk = 1u << Shift;

    T& operator[](std::uint32_t i) { return chunks_[i >> Shift][i & (kChunk - 1)]; }
    const T& operator[](std::uint32_t i) const { return chunks_[i >> Shift][i & (kChunk - 1)]; }
    std::uint32_t size() const { return size_; }

    /// Adds a default element at the end and returns its index.
    std::uint32_t grow() {
        if (size_ == chunks_.size() * kChunk) chunks_.push_back(std::make_unique<T[]>(kChunk));
        return size_++;
    }

private:
    std::vector<std::unique_ptr<T[]>> chunks_;
    std::uint32_t size_ = 0;
};
