/*
 * Drives the telescope screen through simulated touches and checks where the camera ends up. The
 * fixture notes the camera's place and width in the hub, then opens the telescope; the tests step
 * frames and compare the camera with those values. A drag moves the view according to the finger's
 * distance from where it went down, and only if the touch began on the drag area. Further tests
 * cover leaving in mid-drag, the view width in the frame of a screen change, and the lens at
 * several screen shapes.
 */
#include "app/Game.h"
#include "camera/ScaleWidthCamera.h"
#include "games/hub/HubScreen.h"
#include "games/telescope/GameControllerTelescope.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "support/GameTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr Screen kScreen = Screen::Telescope;

/// The telescope opened from the hub; the touch handler is on once activeTouch has waited.
class TelescopeTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        game = &openHub();
        fitter = camera().getComponent<ScaleWidthCamera>();
        ASSERT_NE(fitter, nullptr);
        // Both home values are read while the hub is showing. open() narrows the width, so reading
        // them later would lose what leaving has to restore.
        homeWidth = fitter->targetWidth;
        home = eye();
        open();
    }
    void open() {
        game->selectGame(kScreen);
        controller =
            game->gameControllers[screenIndex(kScreen)].as<GameControllerTelescope>().get();
        ASSERT_NE(controller, nullptr);
        advance(0.3f);
    }
    Vec3 eye() { return camera().transform().position(); }
    Vec2 eye2() { return {eye().x, eye().y}; }
    Vec3 exitButton() const { return controller->exitBtn->transform().position(); }

    Game* game = nullptr;
    GameControllerTelescope* controller = nullptr;
    ScaleWidthCamera* fitter = nullptr;
    int homeWidth = 0;
    Vec3 home{0.f};
};

TEST_F(TelescopeTest, OpensZoomedInOnTheDragArea) {
    EXPECT_LT(fitter->targetWidth, homeWidth);
    const auto hit = Physics2D::raycast(eye2(), Vec2(0.f));
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit.object->compareTag("DragArea"));
}

TEST_F(TelescopeTest, StillFingerChangesNothing) {
    // Two units right of the centre and one up, yet nothing moves: the glide depends on the
    // distance from where the finger went down, not from the centre.
    touchDown(eye2() + Vec2(2.f, 1.f));
    step(60);
    EXPECT_EQ(eye(), home);
    touchUp(eye2() + Vec2(2.f, 1.f));
    step();
    EXPECT_EQ(eye(), home);
}

TEST_F(TelescopeTest, OffsetFingerGlidesUntilTheLimitsAndTheExitStaysInView) {
    const Vec2 down = eye2();
    touchDown(down);
    step();
    touchMove(down + Vec2(3.f, 1.f));
    step();
    const Vec3 first = eye();
    step(30);
    const Vec3 later = eye();
    EXPECT_GT(later.x, first.x);
    EXPECT_GT(later.y, first.y);
    EXPECT_EQ(later.z, home.z);
    // About 3 % of the 3-unit offset per frame.
    EXPECT_NEAR((later.x - first.x) / 30.f, 0.03f * 3.f, 0.01f);
    // Taken in mid-glide and compared again at the limit, to show that the button travels with the
    // camera.
    const Vec3 buttonOffset = exitButton() - later;
    // At about 0.09 units a frame across and 0.03 up, 1200 frames would carry the view some 108
    // and 36 units, so both axes have time to reach limit2 and must stop there.
    step(60 * 20);
    const Vec3 limit = controller->limit2->position();
    EXPECT_FLOAT_EQ(eye().x, limit.x);
    EXPECT_FLOAT_EQ(eye().y, limit.y);
    EXPECT_NEAR(glm::length(exitButton() - eye() - buttonOffset), 0.f, 1e-3f);
    touchUp(down + Vec2(3.f, 1.f));
    step(30);
    EXPECT_FLOAT_EQ(eye().x, limit.x);  // the view stays where the finger left it
}

TEST_F(TelescopeTest, TouchOffTheDragAreaNeverMovesTheView) {
    // Down on the exit button (not the drag area), then slid away and held.
    const Vec3 button = exitButton();
    touchDown({button.x, button.y});
    step();
    touchMove(eye2() + Vec2(4.f, -2.f));
    step(120);
    EXPECT_EQ(eye(), home);
    touchUp(eye2() + Vec2(4.f, -2.f));
    step(2);
    // The next drag on the landscape still works from where it begins.
    touchDown(eye2());
    step();
    touchMove(eye2() + Vec2(-3.f, 0.f));
    step(20);
    EXPECT_LT(eye().x, home.x);
}

TEST_F(TelescopeTest, OtherFingersDoNotTakeOverTheDrag) {
    const Vec2 down = eye2();
    touchDown(down, 0);
    step();
    touchMove(down + Vec2(3.f, 0.f), 0);
    step(10);
    // The second finger lands left of where the first began, so a takeover would turn the view
    // back and x would stop growing.
    touchDown(down + Vec2(-4.f, 0.f), 1);
    step(10);
    touchUp(down + Vec2(-4.f, 0.f), 1);
    step();
    const float x = eye().x;
    step(10);
    EXPECT_GT(eye().x, x);  // the first finger still drives it
    touchCancel(0);
    step();
    const Vec3 rest = eye();
    // A touch that starts off the drag area after a cancelled one carries nothing.
    const Vec3 button = exitButton();
    touchDown({button.x, button.y}, 2);
    step();
    touchMove(eye2() + Vec2(3.f, 3.f), 2);
    step(30);
    EXPECT_EQ(eye(), rest);
}

TEST_F(TelescopeTest, LeavingMidDragGivesTheCameraBack) {
    const Vec2 down = eye2();
    touchDown(down);
    step();
    touchMove(down + Vec2(3.f, 2.f));
    step(40);
    // The view must have left home, or the checks after leaving would pass without anything being
    // restored.
    ASSERT_NE(eye(), home);
    game->selectGame(Screen::Hub);
    step(5);
    EXPECT_EQ(eye(), home);
    EXPECT_EQ(fitter->targetWidth, homeWidth);
    EXPECT_EQ(controller->telescope->transform().parent(), &controller->transform());
    EXPECT_EQ(controller->telescope->transform().position(), Vec3(0.f));

    // Back again with the same finger still down: the view starts centred and stays there.
    open();
    // This finger went down during the earlier visit, so its move must not begin a drag; only the
    // new touch further down does.
    touchMove(down + Vec2(4.f, 1.f));
    step(40);
    EXPECT_EQ(eye(), home);
    touchUp(down + Vec2(4.f, 1.f));
    step();
    touchDown(eye2());
    step();
    touchMove(eye2() + Vec2(0.f, -3.f));
    step(20);
    EXPECT_LT(eye().y, home.y);
}

TEST_F(TelescopeTest, TappedInOrOutEachFrameIsDrawnAtItsScreensWidth) {
    // The taps come after the camera's own update in their frame: the width must follow at once,
    // or that frame shows (and copies its art at) the screen's it leaves.
    const float zoomed = camera().orthographicSize();
    game->selectGame(Screen::Hub);
    step();
    const float hub = camera().orthographicSize();
    // The two sizes must differ, or the later checks couldn't tell which screen's width a frame
    // used.
    ASSERT_GT(hub, zoomed);
    const std::vector<Object*> icons = hubIcons(*game->object().findChild("Hub"));
    const auto icon = std::find_if(icons.begin(), icons.end(),
                                   [](const Object* o) { return o->name() == "Icon-Telescope"; });
    ASSERT_NE(icon, icons.end());
    tap(Vec2((*icon)->transform().position()));
    ASSERT_EQ(Game::game, screenIndex(kScreen));
    // Read straight after the tap with no further step, because another camera update would hide a
    // late change of width.
    EXPECT_FLOAT_EQ(camera().orthographicSize(), zoomed);
    advance(0.3f);
    const Vec3 button = exitButton();
    tap({button.x, button.y});
    ASSERT_EQ(Game::game, screenIndex(Screen::Hub));
    EXPECT_FLOAT_EQ(camera().orthographicSize(), hub);
}

TEST_F(TelescopeTest, TheLensCoversTheViewAtEveryShape) {
    Object* lens = controller->object().findChild("Lens");
    ASSERT_NE(lens, nullptr);
    const auto* rim = lens->getComponent<Renderer>();
    ASSERT_NE(rim, nullptr);
    for (Vec2i size : {Vec2i(1280, 1024), Vec2i(1024, 768), Vec2i(1920, 1080), Vec2i(2520, 1080),
                       Vec2i(1080, 1080)}) {
        engine().setScreenSize(size);
        step(2);
        const Rect px = camera().pixelRect();
        const float aspect = px.width / px.height;
        // A screen narrower than 4:3 loses height instead of width: 1080 by 1080 keeps its width
        // and is drawn at most about 810 high, as 1080 / 810 is 4:3.
        EXPECT_GE(aspect, 4.f / 3.f - 1e-3f) << size.x << "x" << size.y;
        EXPECT_LE(aspect, 21.f / 9.f + 1e-3f) << size.x << "x" << size.y;
        // Only a screen wider than 21:9 would lose width. None listed is, as 2520 / 1080 equals 21
        // / 9, so the factor is 1 and the full width is expected.
        EXPECT_NEAR(px.width,
                    float(size.x) * std::min(1.f, (21.f / 9.f) / (float(size.x) / size.y)), 1.f);
        // The corners of the drawn area in world units. The lens bounds must reach both, so that
        // no strip of the view is left outside them.
        const Vec3 low = camera().screenToWorld({px.x, px.y, 0});
        const Vec3 high = camera().screenToWorld({px.x + px.width, px.y + px.height, 0});
        const Bounds drawn = rim->bounds();
        EXPECT_LE(drawn.min().x, low.x) << size.x << "x" << size.y;
        EXPECT_LE(drawn.min().y, low.y) << size.x << "x" << size.y;
        EXPECT_GE(drawn.max().x, high.x) << size.x << "x" << size.y;
        EXPECT_GE(drawn.max().y, high.y) << size.x << "x" << size.y;
    }
}

}  // namespace
