#pragma once
// Bytes of decoded pixels. Large buffers are mapped straight from the system and given back when
// they go (by a thread of their own, soon after), so an image decoded on a worker thread never
// stays behind in that thread's malloc heap once its texture lets it go. Move-only; the bytes
// start zeroed.
#include <cstddef>
#include <cstdint>

class PixelBuffer {
public:
    PixelBuffer() = default;
    explicit PixelBuffer(std::size_t bytes) { resize(bytes); }
    ~PixelBuffer() { release(); }
    PixelBuffer(PixelBuffer&& other) noexcept { *this = static_cast<PixelBuffer&&>(other); }
    PixelBuffer& operator=(PixelBuffer&& other) noexcept;
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;

    /// Drops what it held and holds `bytes` zeroed bytes; throws std::bad_alloc when the system
    /// has none.
    void resize(std::size_t bytes);
    void release();

    std::uint8_t* data() { return data_; }
    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::uint8_t& operator[](std::size_t i) { return data_[i]; }
    std::uint8_t operator[](std::size_t i) const { return data_[i]; }

private:
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    bool mapped_ = false;
};
