/*
 * Feeds the PNG decoder one real file and many damaged versions of it, and checks that damage
 * gives an error rather than pixels. The helpers patch bytes in a copy and can repair the header's
 * checksum, so that a changed size gets past that check. The last test goes through Texture, where
 * a failed decode must log a line and leave an existing texture as it was.
 */
#include "platform/core/Log.h"
#include "platform/render/PngImage.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes exitButton() {
    std::ifstream in(std::string(BC_TEST_ASSETS) + "/art/ui/exit-button.png", std::ios::binary);
    // A file that cannot be opened gives an empty vector, which the size check in the first test
    // reports.
    return Bytes{std::istreambuf_iterator<char>(in), {}};
}

std::uint32_t crc32(const std::uint8_t* p, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // Handles one bit without a branch: 0 - (c & 1) is all ones when the low bit is set and
        // zero otherwise, so the polynomial is applied only when a one is shifted out.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    // Writes the highest byte first, as PNG stores numbers: 0x01020304 becomes 01 02 03 04. The
    // four bytes must already exist in the vector.
    for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (24 - 8 * i));
}

// The file with its header's size replaced and the header's checksum made right again, so the
// size itself is what gets judged.
Bytes withSize(Bytes b, std::uint32_t width, std::uint32_t height) {
    put32(b, 16, width);
    put32(b, 20, height);
    // The signature takes 8 bytes and the chunk length 4, so the type starts at 12. Type and data
    // are 4 + 13 = 17 bytes, which puts the checksum at 29.
    put32(b, 29, crc32(b.data() + 12, 17));  // "IHDR" and its 13 bytes
    return b;
}

TEST(PngImage, TheGamesOwnFileDecodesWithAlpha) {
    const Bytes png = exitButton();
    ASSERT_GT(png.size(), 100u);
    const PngImage image = PngImage::decode(png);
    ASSERT_TRUE(image.ok()) << image.error;
    EXPECT_GT(image.width, 0);
    EXPECT_TRUE(image.hasAlpha);
    EXPECT_EQ(image.rgba.size(), std::size_t(image.width) * image.height * 4);
    // Writing the file's own size back must change nothing. If the helper were wrong, the size
    // cases below would fail on the checksum and prove nothing about sizes.
    EXPECT_TRUE(withSize(png, image.width, image.height) == png);  // the checksum helper agrees
}

TEST(PngImage, EveryTruncationIsAnError) {
    const Bytes png = exitButton();
    // Starts at 0, the empty input, and stops one byte short of the whole file, so even a cut in
    // the closing chunk must be noticed.
    for (std::size_t n = 0; n < png.size(); ++n) {
        const PngImage image = PngImage::decode(std::span(png.data(), n));
        ASSERT_FALSE(image.ok()) << "cut to " << n << " bytes";
        EXPECT_TRUE(image.rgba.empty());
    }
}

TEST(PngImage, CorruptFilesAreErrors) {
    const Bytes png = exitButton();
    const PngImage good = PngImage::decode(png);
    struct Case {
        const char* name;
        Bytes bytes;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"signature only", Bytes(png.begin(), png.begin() + 8)},
        {"huge sides", withSize(png, 100000, 100000)},
        {"the largest sides", withSize(png, 0x7FFFFFFF, 0x7FFFFFFF)},
        {"too many pixels", withSize(png, PngImage::kMaxSide, PngImage::kMaxSide)},
        {"zero width", withSize(png, 0, good.height)},
        {"zero height", withSize(png, good.width, 0)},
        {"wrong size for its data", withSize(png, good.width, good.height + 1)},
    };
    Bytes badHeaderCrc = png;
    // The header's checksum fills bytes 29 to 32, so this flips a bit in its last byte.
    badHeaderCrc[32] ^= 0x01;
    cases.push_back({"bad header checksum", badHeaderCrc});
    Bytes badDataCrc = png;
    // The closing chunk has no data and takes 12 bytes, so the byte before it is at size - 13.
    badDataCrc[png.size() - 13] ^= 0x01;  // the last byte of the last data chunk's checksum
    cases.push_back({"bad data checksum", badDataCrc});
    Bytes badData = png;
    badData[png.size() / 2] ^= 0x55;
    cases.push_back({"flipped data", badData});
    for (const Case& c : cases) {
        const PngImage image = PngImage::decode(c.bytes);
        EXPECT_FALSE(image.ok()) << c.name;
        EXPECT_FALSE(image.error.empty()) << c.name;
    }
}

// Textures from files and from downloaded bytes share the decoder: one log line, no texture.
TEST(PngImage, TexturesReportABadPngOnceAndStayAsTheyWere) {
    const Bytes png = exitButton();
    std::vector<std::string> logged;
    Log::setSink([&](LogLevel, const std::string& line) { logged.push_back(line); });
    const Bytes cut(png.begin(), png.begin() + 43);  // inside the background colour chunk
    EXPECT_EQ(Texture::decode(cut), nullptr);
    auto t = Texture::create(2, 2);
    EXPECT_FALSE(t->loadImage(cut));
    EXPECT_EQ(t->size(), Vec2i(2, 2));
    // The sink refers to the local vector, so it is removed before the ASSERT below, which may
    // leave the test early.
    Log::setSink({});
    // Two failed calls, decode() and loadImage(), give one line each.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("cannot decode image (43 bytes)"), std::string::npos) << logged[0];

    auto loaded = Texture::load(std::string(BC_TEST_ASSETS) + "/art/ui/exit-button.png");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->format(), Texture::Format::RGBA32);
    auto decoded = Texture::decode(png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->getPixels(), loaded->getPixels());
}

}  // namespace
