#pragma once
// Reads an image's size from its PNG or JPEG header without decoding it, so an oversized
// download is refused before a decoder allocates for it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

class ImageHeader {
public:
    /// Widest and tallest image the game accepts from the network.
    static constexpr std::uint32_t kMaxDimension = 4096;

    struct Size {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
    };
    /// nullopt when the bytes do not start a PNG or a JPEG with a frame header.
    static std::optional<Size> size(std::span<const std::uint8_t> bytes);
    static bool withinCap(Size s) { return s.width <= kMaxDimension && s.height <= kMaxDimension; }
};
