/*
 * Checks convex hull geometry on bare point lists, then the polygon collider that works with such
 * hulls. The plain tests call ConvexHull directly and need no engine, while the fixture tests
 * create objects, give a PolygonCollider2D points or a sprite, and probe the result with point
 * queries. In the sprite tests, pixels per unit and the pivot decide where the opaque pixels land
 * in the collider's space.
 */
#include "PhysicsTest.h"

#include "platform/physics/ConvexHull.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ConvexHullTest, DropsInnerAndCollinearPointsAndRejectsDegenerateInput) {
    std::vector<Vec2> hull =
        ConvexHull::of({{0, 0}, {2, 0}, {1, 0}, {2, 2}, {1, 1}, {0, 2}, {0, 0}});
    // The order matters here: the hull starts at (0, 0) and runs counterclockwise. The repeated
    // (0, 0), the edge point (1, 0) and the inner point (1, 1) are gone.
    EXPECT_EQ(hull, (std::vector<Vec2>{{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
    EXPECT_FLOAT_EQ(ConvexHull::area(hull), 4.f);
    // Points on one line, or all the same, enclose no area, and the result shows this by having
    // fewer than three points.
    EXPECT_LT(ConvexHull::of({{0, 0}, {1, 1}, {2, 2}}).size(), 3u);
    EXPECT_LT(ConvexHull::of({{1, 1}, {1, 1}}).size(), 3u);
    EXPECT_TRUE(ConvexHull::of({}).empty());
}

TEST(ConvexHullTest, SplitsIntoPiecesThatFitAndTileThePolygon) {
    for (int n : {3, 8, 9, 14, 15, 40}) {
        SCOPED_TRACE(n);
        std::vector<Vec2> ring;
        for (int i = 0; i < n; ++i) {
            const float a = 6.2831853f * i / n;
            ring.push_back({std::cos(a), std::sin(a)});
        }
        auto pieces = ConvexHull::split(ring, 8);
        float area = 0;
        for (auto& p : pieces) {
            EXPECT_GE(p.size(), 3u);
            EXPECT_LE(p.size(), 8u);
            // Taking the hull of a convex piece again drops nothing, so an equal count shows that
            // the piece has neither a dent nor a collinear corner.
            EXPECT_EQ(ConvexHull::of(p).size(), p.size()) << "each piece convex";
            area += ConvexHull::area(p);
        }
        EXPECT_NEAR(area, ConvexHull::area(ring), 1e-4f);
        // An n-gon holds n - 2 triangles and a piece of eight corners holds six, so the count is
        // (n - 2) / 6 rounded up. For 14 corners that is 17 / 6 = 2 pieces, for 15 it is 18 / 6 =
        // 3.
        EXPECT_EQ(pieces.size(), n <= 8 ? 1u : static_cast<std::size_t>((n - 2 + 5) / 6));
    }
}

TEST(ConvexHullTest, OpaquePixelsHullGoesThroughTheirOuterCorners) {
    // 4 x 3, bottom row first: one opaque pixel at (1, 0) and one at (2, 2).
    std::vector<std::uint8_t> alpha = {0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0};
    auto hull = ConvexHull::ofOpaquePixels(alpha, 4, 3);
    EXPECT_EQ(ConvexHull::of({{1, 0}, {2, 0}, {1, 1}, {2, 1}, {2, 2}, {3, 2}, {2, 3}, {3, 3}}),
              hull);
    // Alpha equal to the threshold of 10 still counts as transparent; only a higher value is
    // opaque.
    EXPECT_TRUE(ConvexHull::ofOpaquePixels(std::vector<std::uint8_t>(12, 10), 4, 3, 10).empty());
}

namespace {
// A 100 x 100 texture with an opaque disc of radius 40 in the middle.
std::shared_ptr<Sprite> discSprite() {
    auto texture = Texture::create(100, 100);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            // Measured from the pixel's centre, hence the half, so that the disc is symmetric
            // about (50, 50).
            const float dx = x + 0.5f - 50, dy = y + 0.5f - 50;
            if (dx * dx + dy * dy < 40 * 40) texture->setPixel(x, y, Color32(200, 100, 50, 255));
        }
    }
    return Sprite::create(texture, Vec2(0.5f), 100.f);  // one world unit across
}
}  // namespace

using PolygonTest = PhysicsTest;

TEST_F(PolygonTest, FittedToASpriteContainsItsOpaqueCentreButNotATransparentCorner) {
    Object* food = Object::create("food");
    food->addComponent<SpriteRenderer>(discSprite());
    food->transform().setPosition({3, 1, 0});
    auto* polygon = food->addComponent<PolygonCollider2D>();  // fits itself to the sprite

    EXPECT_GT(polygon->points().size(), 8u);
    EXPECT_GT(polygon->shapes().size(), 1u) << "split into Box2D-sized pieces";
    EXPECT_EQ(Physics2D::OverlapPoint({3, 1}), polygon);
    // The disc's radius is 40 pixels at 100 per unit, so its edge lies at 3 + 0.4 = 3.4, between
    // this probe and the next.
    EXPECT_EQ(Physics2D::OverlapPoint({3.38f, 1}), polygon);
    EXPECT_EQ(Physics2D::OverlapPoint({3.42f, 1}), nullptr) << "outside the disc's edge";
    EXPECT_EQ(Physics2D::OverlapPoint({3.45f, 1.45f}), nullptr) << "a transparent corner";
    EXPECT_NEAR(polygon->bounds().size().x, 0.8f, 0.011f);
}

TEST_F(PolygonTest, FitHonoursPivotAndGivesNoShapeForATransparentSprite) {
    auto texture = Texture::create(20, 10);
    for (int x = 0; x < 10; ++x) {  // left half opaque
        for (int y = 0; y < 10; ++y) texture->setPixel(x, y, Color32(0, 0, 0, 255));
    }
    auto sprite = Sprite::create(texture, Vec2(0.f, 0.f), 10.f);  // pivot bottom-left, 2 x 1 units
    Object* o = Object::create("o");
    auto* polygon = o->addComponent<PolygonCollider2D>();
    ASSERT_TRUE(polygon->fitToSprite(*sprite));
    EXPECT_TRUE(polygon->OverlapPoint({0.5f, 0.5f}));
    // The opaque half covers x from 0 to 1, and the sprite's transparent half from 1 to 2 must
    // stay outside.
    EXPECT_FALSE(polygon->OverlapPoint({1.5f, 0.5f}));
    ASSERT_TRUE(polygon->fitToSprite(*sprite, 0, /*flipX=*/true));
    // The flip mirrors about the pivot, here the left edge, so the opaque part now covers x from
    // -1 to 0.
    EXPECT_TRUE(polygon->OverlapPoint({-0.5f, 0.5f}));

    EXPECT_FALSE(polygon->fitToSprite(*Sprite::create(Texture::create(8, 8))));
    EXPECT_FALSE(polygon->OverlapPoint({0, 0}));
}

TEST_F(PolygonTest, PointsAreTakenAsTheirConvexHull) {
    Object* o = Object::create("o");
    auto* polygon = o->addComponent<PolygonCollider2D>();
    polygon->setPoints({{0, 0}, {2, 0}, {1, 0.5f}, {2, 2}, {0, 2}});  // dented: hull is the square
    EXPECT_EQ(polygon->points().size(), 4u);
    EXPECT_TRUE(polygon->OverlapPoint({1, 0.2f}));
    polygon->setOffset({10, 0});
    EXPECT_TRUE(polygon->OverlapPoint({11, 1}));
    polygon->setPoints({{0, 0}, {1, 1}});
    // Two points span no hull, so the stored points are emptied and the earlier square, which the
    // offset had put at x 10 to 12, no longer answers.
    EXPECT_TRUE(polygon->points().empty());
    EXPECT_FALSE(polygon->OverlapPoint({10.5f, 0.5f}));
}
