#pragma once
// Decodes PNG bytes (libspng, from memory) to 8-bit RGBA, and encodes 8-bit RGB or RGBA. Whatever
// the bytes, it ends in bounded time with an image or an error: truncation, bad checksums and
// headers beyond the size limits are errors, checked before the pixels are allocated.
#include "platform/render/PixelBuffer.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct PngImage {
    /// Widest or tallest image decoded, and the most pixels, so a small file cannot claim
    /// gigabytes.
    static constexpr std::uint32_t kMaxSide = 8192;
    static constexpr std::uint64_t kMaxPixels = 4096ull * 4096ull;

    int width = 0;
    int height = 0;
    /// False for colour types without alpha and without a transparency chunk.
    bool hasAlpha = false;
    PixelBuffer rgba;   // width * height * 4, rows top-down
    std::string error;  // empty when decoded

    bool ok() const { return error.empty(); }

    static bool isPng(std::span<const std::uint8_t> bytes);
    /// The size from a PNG's header (its first 24 bytes are enough), without decoding; false
    /// when the bytes do not start a PNG.
    static bool readSize(std::span<const std::uint8_t> head, int& width, int& height);
    static PngImage decode(std::span<const std::uint8_t> bytes);
    /// PNG bytes of `width` × `height` pixels, rows top-down, 3 (RGB) or 4 (RGBA) bytes each and
    /// no padding; empty, with `error` set, when libspng refuses them.
    static std::vector<std::uint8_t> encode(std::span<const std::uint8_t> pixels, int width,
                                            int height, bool alpha, std::string& error);
};
