/*
 * Draws lines into a small frame and checks single pixels to see which parts of the plane they
 * cover. The fixture's line() builds a red line, frame() renders it, and red() maps a world point
 * through the camera to a pixel. The last test needs no frame and looks at the mesh's vertices and
 * indices directly.
 */
#include "RenderTest.h"

#include "platform/render/LineRenderer.h"

#include <gtest/gtest.h>

// World (0, 0) is pixel (32, 24); 10 pixels per unit.
class LineRendererTest : public RenderTest {
protected:
    LineRenderer* line(std::vector<Vec3> points, float width, int caps, int corners = 0) {
        auto* l = Object::create("Line")->addComponent<LineRenderer>();
        l->setPositions(std::move(points));
        l->setWidth(width);
        l->setStartColor(Color::rgba8(255, 0, 0));
        l->setEndColor(Color::rgba8(255, 0, 0));
        l->setNumCapVertices(caps);
        l->setNumCornerVertices(corners);
        return l;
    }
    bool red(const Texture& t, Vec2 world) {
        const Vec3 s = camera_->worldToScreen(Vec3(world, 0));
        // The comparison is exact, so a pixel blended with the background does not count as red.
        return t.getPixel(int(s.x), int(s.y)) == kRed;
    }
};

TEST_F(LineRendererTest, RoundCapsReachBeyondTheEndsAndFlatOnesDoNot) {
    auto* l = line({{-1, 0, 0}, {1, 0, 0}}, 1.f, 8);
    auto shot = frame();
    EXPECT_TRUE(red(*shot, {0, 0.3f}));
    EXPECT_TRUE(red(*shot, {1.35f, 0.f}));   // inside the round cap
    // The cap is a half disc of radius 0.5 around (1, 0). This point is about 0.57 away from that
    // centre, the one before only 0.35.
    EXPECT_FALSE(red(*shot, {1.4f, 0.4f}));  // the cap's rounded-off corner
    EXPECT_FALSE(red(*shot, {0, 0.7f}));

    l->setNumCapVertices(0);
    shot = frame();
    EXPECT_FALSE(red(*shot, {1.35f, 0.f}));
    EXPECT_TRUE(red(*shot, {0.9f, 0.f}));
}

TEST_F(LineRendererTest, RoundJoinsFillTheOuterCornerOfABend) {
    line({{-1.5f, 0, 0}, {0, 0, 0}, {0, 1.5f, 0}}, 1.f, 0, 8);
    auto shot = frame();
    // Neither segment covers this point, since one ends at x = 0 and the other begins at y = 0. It
    // is 0.35 from the bend, inside the join's radius of 0.5, while the next point is 0.64 away.
    EXPECT_TRUE(red(*shot, {0.25f, -0.25f}));   // the outer wedge at the bend
    EXPECT_FALSE(red(*shot, {0.45f, -0.45f}));  // rounded, not mitred
    EXPECT_TRUE(red(*shot, {0.f, 1.2f}));
}

TEST_F(LineRendererTest, LocalPointsFollowTheTransformAndOnePointDrawsNothing) {
    auto* l = line({{0, 0, 0}, {1, 0, 0}}, 0.6f, 0);
    l->setUseWorldSpace(false);
    l->transform().setPosition({-2, 1, 0});
    auto shot = frame();
    EXPECT_TRUE(red(*shot, {-1.5f, 1.f}));
    // This is where the points would be drawn if they were still read as world positions.
    EXPECT_FALSE(red(*shot, {0.5f, 0.f}));

    l->setPositions({{0, 0, 0}});
    shot = frame();
    EXPECT_FALSE(red(*shot, {-2.f, 1.f}));
}

TEST_F(LineRendererTest, WidthAndColourRunFromStartToEnd) {
    auto* l = line({{-2, 0, 0}, {2, 0, 0}}, 1.f, 0);
    l->setStartWidth(1.2f);
    l->setEndWidth(0.2f);
    l->setStartColor(Color::rgba8(255, 0, 0));
    l->setEndColor(Color::rgba8(0, 255, 0));
    auto shot = frame();
    const Vec3 nearStart = camera_->worldToScreen({-1.9f, 0.4f, 0});
    const Vec3 nearEnd = camera_->worldToScreen({1.9f, 0.f, 0});
    const Vec3 thinEnd = camera_->worldToScreen({1.9f, 0.4f, 0});
    EXPECT_GT(shot->getPixel(int(nearStart.x), int(nearStart.y)).r, 200);
    EXPECT_GT(shot->getPixel(int(nearEnd.x), int(nearEnd.y)).g, 200);
    // Near the end the width is about 0.23, so a point 0.4 off the axis shows background; near the
    // start, with about 1.18, the same offset is still covered.
    EXPECT_EQ(shot->getPixel(int(thinEnd.x), int(thinEnd.y)), kBlue);
}

TEST(LineMesh, RepeatedPointsCollapse) {
    LineMesh mesh;
    mesh.build({{0, 0}, {0, 0}}, {});
    EXPECT_TRUE(mesh.vertices.empty());
    mesh.build({{0, 0}, {0, 0}, {1, 0}}, {});
    // Twelve indices are four triangles, two for each half of the segment. A zero-length segment
    // has no direction to widen along, so the repeated point must vanish first.
    EXPECT_EQ(mesh.indices.size(), 12u);  // one segment (two halves), no join at a repeated point
}
