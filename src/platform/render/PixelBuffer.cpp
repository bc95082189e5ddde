#include "platform/render/PixelBuffer.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace {
// Below this malloc's heaps are the cheaper home, and what stays behind is small.
constexpr std::size_t kMapAtLeast = 128 * 1024;
}  // namespace

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept {
    if (this == &other) return *this;
    release();
    data_ = other.data_;
    size_ = other.size_;
    mapped_ = other.mapped_;
    other.data_ = nullptr;
    other.size_ = 0;
    other.mapped_ = false;
    return *this;
}

void PixelBuffer::resize(std::size_t bytes) {
    release();
    if (bytes == 0) return;
    if (bytes >= kMapAtLeast) {
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        data_ = static_cast<std::uint8_t*>(p);
        mapped_ = true;
    } else {
        data_ = static_cast<std::uint8_t*>(std::calloc(bytes, 1));
        if (!data_) throw std::bad_alloc();
    }
    size_ = bytes;
}

void PixelBuffer::release() {
    if (!data_) return;
    if (mapped_) {
        munmap(data_, size_);
    } else {
        std::free(data_);
    }
    data_ = nullptr;
    size_ = 0;
    mapped_ = false;
}
