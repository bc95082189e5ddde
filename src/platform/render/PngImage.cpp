/*
 * Wraps libspng for decoding from memory and encoding to memory. decode() sets the limits and
 * checksum rules first, reads the header, checks the pixel count, and only then allocates and
 * decodes; afterwards it checks that the file reaches its end chunk. Failures are returned as
 * text: in the image's error field when decoding, through the error argument when encoding.
 * readSize() parses the header by hand and needs no libspng context.
 */
#include "platform/render/PngImage.h"

#include <spng.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// Lets unique_ptr release the context on every return path, including the early error ones.
struct ContextFree {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

// libspng stops at the end chunk's type and never reads its checksum: walk the chunk headers
// to make sure the end chunk is there whole.
bool hasWholeEndChunk(std::span<const std::uint8_t> b) {
    static constexpr std::array<std::uint8_t, 12> kEnd{0,   0,   0,    0,    'I',  'E',
                                                       'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    std::size_t at = kSignature.size();
    // A chunk takes 12 bytes besides its data: length, type and checksum, 4 each. Requiring them
    // all here keeps the reads below inside the buffer.
    while (at + 12 <= b.size()) {
        if (std::memcmp(b.data() + at + 4, "IEND", 4) == 0)
            return std::memcmp(b.data() + at, kEnd.data(), kEnd.size()) == 0;
        // The length is big-endian and counts the data alone. A first chunk with 13 bytes of data
        // moves the position from 8 to 33.
        const std::uint64_t length =
            (std::uint64_t(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
        at += 12 + length;
    }
    return false;
}

PngImage failed(const char* what) {
    PngImage image;
    image.error = what;
    return image;
}
}  // namespace

bool PngImage::readSize(std::span<const std::uint8_t> b, int& width, int& height) {
    // The 24 bytes are the 8-byte signature, the chunk's length and type, then width at 16 and
    // height at 20. On failure the caller's width and height are left untouched.
    if (b.size() < 24 || !isPng(b) || std::memcmp(b.data() + 12, "IHDR", 4) != 0) return false;
    auto be32 = [&](std::size_t at) {
        return (std::uint32_t(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
    };
    // Compared while still unsigned, so a huge value is refused before the casts to int could turn
    // it negative.
    const std::uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return false;
    width = int(w);
    height = int(h);
    return true;
}

bool PngImage::isPng(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= kSignature.size() &&
           std::memcmp(bytes.data(), kSignature.data(), kSignature.size()) == 0;
}

PngImage PngImage::decode(std::span<const std::uint8_t> bytes) {
    if (!isPng(bytes)) return failed("not a PNG");
    std::unique_ptr<spng_ctx, ContextFree> ctx(spng_ctx_new(0));
    if (!ctx) return failed("out of memory");
    spng_ctx* c = ctx.get();
    // No chunk can be longer than the file; cached ancillary chunks are bounded the same way.
    int err = spng_set_image_limits(c, kMaxSide, kMaxSide);
    if (!err) err = spng_set_chunk_limits(c, bytes.size(), bytes.size());
    if (!err) err = spng_set_crc_action(c, SPNG_CRC_ERROR, SPNG_CRC_ERROR);
    if (!err) err = spng_set_png_buffer(c, bytes.data(), bytes.size());
    spng_ihdr ihdr{};
    if (!err) err = spng_get_ihdr(c, &ihdr);
    if (err) return failed(spng_strerror(err));
    // Both sides may pass the side limit and still be too much together: 8192 by 2048 is exactly
    // the maximum, 8192 by 2049 is refused. The product is taken in 64 bits.
    if (std::uint64_t(ihdr.width) * ihdr.height > kMaxPixels) return failed("image too large");

    std::size_t size = 0;
    err = spng_decoded_image_size(c, SPNG_FMT_RGBA8, &size);
    if (err) return failed(spng_strerror(err));
    PngImage image;
    image.rgba.resize(size);
    err = spng_decode_image(c, image.rgba.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    // The image data may be whole while the file is cut after it: only a file that reaches its
    // end chunk counts as a picture.
    if (!err) err = spng_decode_chunks(c);
    if (err) return failed(spng_strerror(err));
    if (!hasWholeEndChunk(bytes)) return failed("end of stream");
    spng_trns trns{};
    image.width = int(ihdr.width);
    image.height = int(ihdr.height);
    // Palette images report alpha whether or not they carry a transparency chunk; greyscale and
    // RGB ones only when spng_get_trns() finds one.
    image.hasAlpha = ihdr.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA ||
                     ihdr.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ||
                     ihdr.color_type == SPNG_COLOR_TYPE_INDEXED || spng_get_trns(c, &trns) == 0;
    return image;
}

std::vector<std::uint8_t> PngImage::encode(std::span<const std::uint8_t> pixels, int width,
                                           int height, bool alpha, std::string& error) {
    // Negative sides become 0 before the conversion to an unsigned size. A 2 by 2 image needs 12
    // bytes as RGB and 16 as RGBA.
    const std::size_t expected =
        std::size_t(std::max(width, 0)) * std::max(height, 0) * (alpha ? 4 : 3);
    if (width <= 0 || height <= 0 || pixels.size() != expected) {
        error = "no pixels to encode";
        return {};
    }
    std::unique_ptr<spng_ctx, ContextFree> ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) {
        error = "out of memory";
        return {};
    }
    spng_ctx* c = ctx.get();
    spng_ihdr ihdr{};
    ihdr.width = static_cast<std::uint32_t>(width);
    ihdr.height = static_cast<std::uint32_t>(height);
    ihdr.bit_depth = 8;
    ihdr.color_type = alpha ? SPNG_COLOR_TYPE_TRUECOLOR_ALPHA : SPNG_COLOR_TYPE_TRUECOLOR;
    // Must come before encoding, as spng_get_png_buffer() below can only hand over output that
    // libspng wrote to its own buffer.
    int err = spng_set_option(c, SPNG_ENCODE_TO_BUFFER, 1);
    if (!err) err = spng_set_ihdr(c, &ihdr);
    if (!err)
        err =
            spng_encode_image(c, pixels.data(), pixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    std::size_t length = 0;
    void* buffer = err ? nullptr : spng_get_png_buffer(c, &length, &err);
    if (!buffer) {
        error = spng_strerror(err);
        return {};
    }
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    std::vector<std::uint8_t> out(bytes, bytes + length);
    free(buffer);  // the buffer is the caller's, from libspng's allocator (malloc)
    return out;
}
