// Image bytes from the network: the header check on anything, then PNG decoding for what the
// check lets by. (JPEG-looking bytes are not decoded here: Texture::decode lets SDL_image sniff
// the format, and bytes our header check takes for a JPEG can reach its SVG loader, which leaks.)
#include "fuzz/FuzzInput.h"
#include "platform/render/Texture.h"
#include "platform/services/ImageHeader.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    auto header = ImageHeader::size(bytes);
    if (!header || !ImageHeader::withinCap(*header)) return 0;
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < sizeof kPng || std::memcmp(data, kPng, sizeof kPng) != 0) return 0;
    if (auto texture = Texture::decode(bytes)) {
        // The decoder must agree with the header it was let through on.
        if (static_cast<std::uint32_t>(texture->width()) != header->width ||
            static_cast<std::uint32_t>(texture->height()) != header->height) {
            std::abort();
        }
    }
    return 0;
}
