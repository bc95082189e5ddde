/*
 * Finds the pixel size in the leading bytes of an image, trying PNG first and then JPEG. PNG has
 * its size at a fixed place, while JPEG needs a walk from segment to segment until a frame header
 * appears. Bounds are checked before the reads, and truncated or malformed input gives nullopt.
 */
#include "platform/services/ImageHeader.h"

#include <array>
#include <cstring>

namespace {
// The casts come before the shifts because a high byte shifted by 24 could overflow a signed int.
std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           p[3];
}
std::uint32_t be16(const std::uint8_t* p) { return (std::uint32_t(p[0]) << 8) | p[1]; }

std::optional<ImageHeader::Size> png(std::span<const std::uint8_t> b) {
    static constexpr std::array<std::uint8_t, 8> sig{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // 24 bytes cover the signature (8), chunk length (4), chunk type (4), width (4) and height
    // (4).
    if (b.size() < 24 || std::memcmp(b.data(), sig.data(), sig.size()) != 0) return std::nullopt;
    if (std::memcmp(b.data() + 12, "IHDR", 4) != 0) return std::nullopt;
    return ImageHeader::Size{be32(b.data() + 16), be32(b.data() + 20)};
}

std::optional<ImageHeader::Size> jpeg(std::span<const std::uint8_t> b) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
    std::size_t i = 2;
    while (i + 1 < b.size()) {
        if (b[i] != 0xFF) return std::nullopt;
        std::uint8_t marker = b[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        i += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // end, or scan before a frame
        if (i + 2 > b.size()) return std::nullopt;
        std::uint32_t length = be16(b.data() + i);
        // C4, C8 and CC lie in the frame range but are not frame headers.
        bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7 || i + 7 > b.size()) return std::nullopt;
            // Height comes before width: 00 11 08 01 E0 02 80 gives 640x480.
            return ImageHeader::Size{be16(b.data() + i + 5), be16(b.data() + i + 3)};
        }
        // The length includes its own two bytes, so less than 2 is malformed.
        if (length < 2) return std::nullopt;
        i += length;
    }
    return std::nullopt;
}
}  // namespace

std::optional<ImageHeader::Size> ImageHeader::size(std::span<const std::uint8_t> bytes) {
    if (auto s = png(bytes)) return s;
    return jpeg(bytes);
}
