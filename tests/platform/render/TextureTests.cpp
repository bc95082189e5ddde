/*
 * Tests textures and sprites as plain data, without an engine or a renderer: pixel layout, PNG
 * encoding and decoding, failed loads, sampling and sprite bounds.
 */
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

TEST(Texture, PixelsHaveABottomLeftOrigin) {
    auto t = Texture::create(3, 2);
    t->setPixel(0, 0, {1, 2, 3, 4});
    t->setPixel(2, 1, {9, 8, 7, 6});
    // Rows follow one another from the bottom, so pixel (x, y) is at y * width + x: (2, 1) in a
    // texture 3 wide is entry 5.
    const auto px = t->getPixels();
    EXPECT_EQ(px[0], Color32(1, 2, 3, 4));  // first row is the bottom one
    EXPECT_EQ(px[5], Color32(9, 8, 7, 6));
    EXPECT_EQ(t->getPixel(3, 0), Color32());  // outside reads transparent
    // A 3 x 2 texture needs six pixels, so five are refused.
    EXPECT_FALSE(t->setPixels(std::vector<Color32>(5)));
}

TEST(Texture, PngRoundTripKeepsPixelsAndFormat) {
    auto t = Texture::create(4, 3);
    // Colour and alpha differ from pixel to pixel, so swapped rows, columns or a lost alpha
    // channel would show in the comparison.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) t->setPixel(x, y, Color32(x * 60, y * 100, 7, 128 + x));
    const auto png = t->encodeToPNG();
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    // Starts with another size than the 4 x 3 image, to show that loading replaces it.
    auto back = Texture::create(8, 8);
    ASSERT_TRUE(back->loadImage(png));  // decoding gives the image's size
    EXPECT_EQ(back->size(), Vec2i(4, 3));
    EXPECT_EQ(back->format(), Texture::Format::RGBA32);
    EXPECT_EQ(back->getPixels(), t->getPixels());

    auto rgb = Texture::create(2, 2, Texture::Format::RGB24);
    // The alpha of 0 is dropped on writing and reads back as 255.
    rgb->setPixel(1, 0, Color32(10, 20, 30, 0));
    EXPECT_EQ(rgb->getPixel(1, 0).a, 255);  // RGB has no transparency
    auto decoded = Texture::decode(rgb->encodeToPNG());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->format(), Texture::Format::RGB24);
    EXPECT_EQ(decoded->getPixel(1, 0), Color32(10, 20, 30, 255));
}

TEST(Texture, BadImageBytesLeaveTheTextureAsItWas) {
    auto t = Texture::create(2, 2);
    const std::vector<std::uint8_t> junk{1, 2, 3, 4, 5};
    EXPECT_FALSE(t->loadImage(junk));
    EXPECT_EQ(t->size(), Vec2i(2, 2));
    EXPECT_EQ(Texture::decode(junk), nullptr);
    EXPECT_EQ(Texture::load("/nonexistent/x.png"), nullptr);
    EXPECT_EQ(Sprite::load("/nonexistent/x.png"), nullptr);
}

TEST(Texture, BilinearSamplesBetweenTexelCentres) {
    auto t = Texture::create(2, 1);
    t->setPixel(0, 0, Color32(0, 0, 0, 255));
    t->setPixel(1, 0, Color32(255, 255, 255, 255));
    // The texel centres are at 0.25 and 0.75, so 0.5 is midway between black and white. 0 and 1
    // lie beyond the centres and take the edge texel.
    EXPECT_NEAR(t->getPixelBilinear(0.5f, 0.5f).r, 0.5f, 1e-3f);
    EXPECT_NEAR(t->getPixelBilinear(0.f, 0.5f).r, 0.f, 1e-3f);  // clamped at the edge
    EXPECT_NEAR(t->getPixelBilinear(1.f, 0.5f).r, 1.f, 1e-3f);
}

TEST(Sprite, BoundsFollowPivotAndPixelsPerUnit) {
    // 40 x 20 pixels at 20 per unit are 2 x 1 units. A pivot at a quarter of the width leaves 0.5
    // units to its left and 1.5 to its right; at height 0 everything is above it.
    auto s = Sprite::create(Texture::create(40, 20), Vec2(0.25f, 0.f), 20.f);
    EXPECT_EQ(s->size(), Vec2(2, 1));
    const Bounds b = s->localBounds();
    EXPECT_FLOAT_EQ(b.min().x, -0.5f);
    EXPECT_FLOAT_EQ(b.max().x, 1.5f);
    EXPECT_FLOAT_EQ(b.min().y, 0.f);
    EXPECT_FLOAT_EQ(b.max().y, 1.f);
}
