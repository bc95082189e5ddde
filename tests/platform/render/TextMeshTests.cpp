/*
 * Measures a text label and then draws it, counting pixels of its colour to show that it lies on
 * the right side of its anchor.
 */
#include "RenderTest.h"

#include "platform/render/TextMesh.h"

#include <gtest/gtest.h>

using TextMeshTest = RenderTest;

TEST_F(TextMeshTest, DrawsTintedTextAroundItsAnchor) {
    auto* t = Object::create("Label")->addComponent<TextMesh>();
    t->setText("HH");
    t->setFontSize(20);
    t->setPixelsPerUnit(10);  // one text pixel per screen pixel
    t->setColor(Color::rgba8(255, 255, 0));
    t->setAnchor(TextMesh::Anchor::LowerLeft);
    const Vec2 size = t->size();
    EXPECT_GT(size.x, 1.5f);
    EXPECT_GT(size.y, 1.5f);
    const Bounds b = t->bounds();
    EXPECT_NEAR(b.min().x, 0.f, 1e-4f);
    EXPECT_NEAR(b.min().y, 0.f, 1e-4f);

    auto shot = frame();
    int inside = 0, outside = 0;
    // With a lower left anchor at the origin, text may appear only from pixel (32, 24) to the
    // right and up. The thresholds ignore edge pixels blended with the blue background.
    for (int y = 0; y < kScreen.y; ++y) {
        for (int x = 0; x < kScreen.x; ++x) {
            const Color32 c = shot->getPixel(x, y);
            if (c.r > 200 && c.g > 200 && c.b < 60) (x >= 32 && y >= 24 ? inside : outside)++;
        }
    }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);

    t->setFontSize(40);
    // Twice the font size should give about twice the height; 1.8 leaves room for rounding in the
    // font's metrics.
    EXPECT_GT(t->size().y, size.y * 1.8f);
    t->setText("");
    EXPECT_EQ(t->size(), Vec2(0.f));
}
