// The drawing game's picture on the hub: where it hangs, read from the scene at every shape of
// screen the game fits.
#include "support/GameTest.h"

#include "app/Game.h"
#include "games/hub/HubScreen.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

#include <string>
#include <vector>

namespace {

/// An icon swells this much to invite a tap.
constexpr float kSwell = 1.1f;

bool overlap(const Bounds& a, const Bounds& b) {
    return a.min().x < b.max().x && b.min().x < a.max().x && a.min().y < b.max().y &&
           b.min().y < a.max().y;
}

class HubPictureTest : public GameTest {};

TEST_F(HubPictureTest, ThePictureCoversNothingATapReachesAndStaysInViewAtEveryShape) {
    Game& game = openHub();
    Object& hub = game.gameControllers[screenIndex(Screen::Hub)]->object();
    const SpriteRenderer& picture = *hub.findChild(kHubPictureSlot)->getComponent<SpriteRenderer>();
    game.selectGame(Screen::Drawing);
    step(2);
    tap(Vec2(Object::find("SaveButton")->transform().position()));
    step();
    ASSERT_EQ(currentScreen(), Screen::Hub);
    ASSERT_NE(picture.sprite(), nullptr);

    for (Vec2i size : {Vec2i(1024, 768), Vec2i(1920, 1080), Vec2i(2520, 1080)}) {
        const std::string shape = std::to_string(size.x) + "x" + std::to_string(size.y);
        engine().setScreenSize(size);
        step(2);
        const Bounds hung = picture.bounds();
        const Vec3 lo = camera().screenToWorld(Vec3(0.f));
        const Vec3 hi = camera().screenToWorld(Vec3(float(size.x), float(size.y), 0.f));
        EXPECT_GE(hung.min().x, lo.x) << shape;
        EXPECT_GE(hung.min().y, lo.y) << shape;
        EXPECT_LE(hung.max().x, hi.x) << shape;
        EXPECT_LE(hung.max().y, hi.y) << shape;
        const std::vector<Collider2D*> targets = hub.getComponentsInChildren<Collider2D>();
        ASSERT_GE(targets.size(), 7u);  // the six icons, the princess, the music switch
        for (Collider2D* target : targets) {
            Bounds reach = target->bounds();
            reach.extents *= kSwell;
            EXPECT_FALSE(overlap(hung, reach)) << target->object().name() << " at " << shape;
        }
    }
}

}  // namespace
