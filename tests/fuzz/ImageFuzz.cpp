// Image bytes from the network, as the game takes them: the header check (PNG and JPEG sizes)
// on anything, then decoding (PNG, libspng) of what the check lets by; a decoded image must have
// the size its header gave. The fuzz build compiles libspng with the fuzzer's instrumentation
// (cmake/FuzzSpng.cmake), so the decoder's branches guide the search too.
#include "fuzz/FuzzInput.h"
#include "platform/render/Texture.h"
#include "platform/services/ImageHeader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    auto header = ImageHeader::size(bytes);
    if (!header || !ImageHeader::withinCap(*header)) return 0;
    if (auto texture = Texture::decode(bytes)) {
        // The decoder must agree with the header it was let through on.
        if (static_cast<std::uint32_t>(texture->width()) != header->width ||
            static_cast<std::uint32_t>(texture->height()) != header->height) {
            std::abort();
        }
    }
    return 0;
}
