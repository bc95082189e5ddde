#include <cmath>

#include "UITest.h"

namespace {
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

class LayoutTest : public UITest {};
}  // namespace

TEST_F(LayoutTest, CanvasScalesFromReferenceResolution) {
    struct Case {
        Vec2i screen;
        float match;
        float scale;
    };
    const Case cases[] = {
        {{800, 600}, 0.f, 1.f},  {{1600, 1200}, 0.5f, 2.f},           {{1600, 600}, 0.f, 2.f},
        {{1600, 600}, 1.f, 1.f}, {{1600, 600}, 0.5f, std::sqrt(2.f)}, {{400, 600}, 0.f, 0.5f},
    };
    Canvas* canvas = makeCanvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        engine().setScreenSize(c.screen);
        canvas->setMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        EXPECT_NEAR(canvas->size().x * c.scale, float(c.screen.x), 1e-3f);
        EXPECT_NEAR(canvas->size().y * c.scale, float(c.screen.y), 1e-3f);
        expectRect(canvas->screenRect(), 0, 0, float(c.screen.x), float(c.screen.y));
    }
}

TEST_F(LayoutTest, AnchorsAndPivotFollowAResizedScreen) {
    Canvas* canvas = makeCanvas();
    // A badge in the top-right corner, 10 units in from both edges.
    UIRect* badge = UIRect::create("Badge", &canvas->object());
    badge->setAnchors({1, 1}, {1, 1});
    badge->setPivot({1, 1});
    badge->setSizeDelta({100, 50});
    badge->setAnchoredPosition({-10, -10});
    // A bar along the bottom, 10 units short of each side, 40 high.
    UIRect* bar = UIRect::create("Bar", &canvas->object());
    bar->setAnchors({0, 0}, {1, 0});
    bar->setPivot({0.5f, 0});
    bar->setSizeDelta({-20, 40});
    // A label in the bar's right half.
    UIRect* label = UIRect::create("Label", &bar->object());
    label->setAnchors({0.5f, 0}, {1, 1});
    label->setSizeDelta({0, 0});
    step();
    expectRect(badge->screenRect(), 690, 540, 100, 50);
    expectRect(bar->screenRect(), 10, 0, 780, 40);
    expectRect(label->screenRect(), 400, 0, 390, 40);

    // Twice as wide, matching the width: two pixels per unit, the canvas is 800 x 300 units.
    engine().setScreenSize({1600, 600});
    step();
    expectRect(badge->screenRect(), 1380, 480, 200, 100);
    expectRect(bar->screenRect(), 20, 0, 1560, 80);
    expectRect(label->screenRect(), 800, 0, 780, 80);
    EXPECT_EQ(badge->anchoredPosition(), Vec2(-10, -10));

    // Matching the height instead: one pixel per unit, the canvas is 1600 x 600 units.
    canvas->setMatchWidthOrHeight(1);
    expectRect(badge->screenRect(), 1490, 540, 100, 50);
    expectRect(bar->screenRect(), 10, 0, 1580, 40);
}

TEST_F(LayoutTest, TransformMovesBecomeTheAnchoredPosition) {
    Canvas* canvas = makeCanvas();
    UIRect* panel = UIRect::create("Panel", &canvas->object());
    panel->setAnchors({1, 0}, {1, 0});
    panel->setAnchoredPosition({-60, 60});
    step();
    // A tween or game code moves the element through its Transform (world = screen pixels).
    panel->transform().translate({-100, 20, 0});
    EXPECT_EQ(panel->anchoredPosition(), Vec2(-160, 80));
    expectRect(panel->screenRect(), 590, 30, 100, 100);
    // The moved element stays anchored to the right edge when the screen grows.
    engine().setScreenSize({1000, 600});
    canvas->setMatchWidthOrHeight(1);
    step();
    EXPECT_EQ(panel->anchoredPosition(), Vec2(-160, 80));
    expectRect(panel->screenRect(), 790, 30, 100, 100);
}

TEST_F(LayoutTest, PointsHitTheTurnedAndScaledRectangle) {
    Canvas* canvas = makeCanvas();
    UIRect* r = UIRect::create("Wide", &canvas->object());
    r->setSizeDelta({200, 20});
    r->transform().setLocalEulerAngles({0, 0, 90});
    r->transform().setLocalScale({1, 2, 1});
    // Turned upright: 40 wide (scaled height), 200 tall, centred on (400, 300).
    EXPECT_TRUE(r->containsScreenPoint({400, 390}));
    EXPECT_TRUE(r->containsScreenPoint({415, 300}));
    EXPECT_FALSE(r->containsScreenPoint({500, 300}));
    EXPECT_FALSE(r->containsScreenPoint({400, 410}));
    expectRect(r->screenRect(), 380, 200, 40, 200);
    // Mirrored by a half turn about y (as a flip animation does) it still covers the same box.
    r->transform().setLocalEulerAngles({0, 180, 0});
    EXPECT_TRUE(r->containsScreenPoint({490, 305}));
    EXPECT_FALSE(r->containsScreenPoint({510, 305}));
}
