/*
 * Runs the camera and background movers frame by frame and checks where objects end up, reading
 * transforms and public fields instead of rendered pixels. Most tests build an object, set the
 * mover's fields, let frames run with step() or advance(), then compare positions. The parallax
 * layers are created inactive and activated only once configured, because they work out their
 * start and end from the camera's view on activation. The follow tests share a fixture that has
 * already let the camera find its player.
 */
#include "camera/CameraShake.h"
#include "camera/FollowCamera.h"
#include "camera/Parallax.h"
#include "camera/ParallaxManager.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using Helpers::Parallax;

namespace {

class CameraMotionTest : public EngineTest {
protected:
    // Adds rendering with the draw on every frame turned off, since these tests look at positions
    // and fields only.
    void onEngineCreated(Engine& e) override {
        e.addSystem(std::make_unique<RenderSystem>()).setDrawEveryFrame(false);
    }
    /// A main camera showing `width` world units across the 1280x720 screen, centred on 0.
    Camera& viewOf(float width) {
        Object* o = Object::create("Camera");
        o->setTag("MainCamera");
        o->transform().setPosition({0, 0, -10});
        auto* cam = o->addComponent<Camera>();
        // Orthographic size is half the visible height, so the width is divided by twice the 16:9
        // aspect. A width of 10 gives 2.8125, a view 5.625 high and 10 wide.
        cam->setOrthographicSize(width / (2.f * 1280.f / 720.f));
        return *cam;
    }
    /// An inactive tile of `width` x 1 units at x, for the caller to configure and activate.
    Object* tile(float width, float x) {
        Object* o = Object::create("Tile");
        // Inactive before any component is added, so that fields such as reverse or velocity are
        // set before the layer reads them on activation.
        o->setActive(false);
        o->transform().setPosition({x, 0, 0});
        // 100 pixels make one world unit here: a width of 4 gives a 400x100 texture.
        auto tex = Texture::create(int(width * 100), 100);
        o->addComponent<SpriteRenderer>(Sprite::create(tex));
        return o;
    }
    static float xOf(const Object& o) { return o.transform().position().x; }
};

// With the view from -5 to 5 and tiles of 4, the copies start at 7, 3, -1 and -5, and the limit is
// -7, where a tile has just left the screen. Four tiles span 16 units, so the 10 visible ones stay
// covered while one tile is being moved back to the right.
TEST_F(CameraMotionTest, CompleteRowCoversTheScreenAndRecyclesBehindTheNextTile) {
    viewOf(10.f);
    Object* o = tile(4.f, 0.f);
    auto* p = o->addComponent<Parallax>();
    p->parallaxType = Helpers::ParallaxType::complete;
    o->setActive(true);
    step();
    ASSERT_EQ(p->quantity, 4);
    ASSERT_EQ(p->tiles.size(), 4u);
    EXPECT_FALSE(o->getComponent<SpriteRenderer>()->enabled());  // a hidden template
    const float right = p->pointB.x, left = p->pointA.x;
    EXPECT_NEAR(right - left, 10.f, 1e-4f);
    EXPECT_NEAR(p->limitPosition, left - 2.f, 1e-4f);
    for (int i = 0; i < 4; ++i) {
        Object* t = p->tiles[i].get();
        EXPECT_EQ(t->parent(), nullptr);
        EXPECT_EQ(t->getComponent<Parallax>(), nullptr);  // the copies do not copy themselves
        // The tolerance leaves room for the distance travelled in the step already run.
        EXPECT_NEAR(xOf(*t), right + 2.f - 4.f * float(i), 0.05f);
    }
    // Over a long run the copies stay 4 apart, every one inside [limit - step, origin].
    for (int n = 0; n < 60 * 30; ++n) {
        step();
        std::vector<float> xs;
        for (auto& t : p->tiles) xs.push_back(xOf(*t));
        // Recycling changes which copy is leftmost, so the gaps are measured in order of position
        // and not of index.
        std::sort(xs.begin(), xs.end());
        for (std::size_t i = 1; i < xs.size(); ++i) ASSERT_NEAR(xs[i] - xs[i - 1], 4.f, 1e-3f);
        ASSERT_GE(xs.front(), p->limitPosition - 0.05f);
    }
}

TEST_F(CameraMotionTest, SimpleLayerWithoutAutorestartStopsAtItsStart) {
    viewOf(10.f);
    Object* o = tile(4.f, 0.f);
    auto* p = o->addComponent<Parallax>();
    p->autorestart = false;
    p->velocity = 6.f;
    o->setActive(true);
    // Five seconds at 6 units per second is 30 units, well over the 14 between start and limit, so
    // the layer must have reached its end by now.
    advance(5.f);
    EXPECT_EQ(p->getState(), Parallax::STOP);
    EXPECT_FLOAT_EQ(xOf(*o), p->originPosition);
    advance(1.f);
    EXPECT_FLOAT_EQ(xOf(*o), p->originPosition);
}

TEST_F(CameraMotionTest, ReversedLayerEntersFromTheLeftAndNoAxisLogs) {
    viewOf(10.f);
    Object* o = tile(2.f, 0.f);
    auto* p = o->addComponent<Parallax>();
    p->reverse = true;
    o->setActive(true);
    // Read before any step: activation alone sets both ends. For a view from -5 to 5 and a tile of
    // 2 they are -6 and 6, mirrored from the usual direction.
    EXPECT_NEAR(p->originPosition, p->pointA.x - 1.f, 1e-4f);
    EXPECT_NEAR(p->limitPosition, p->pointB.x + 1.f, 1e-4f);
    step(2);
    EXPECT_GT(xOf(*o), 0.f);

    std::vector<std::string> lines;
    Log::setSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
    Object* bad = tile(2.f, 0.f);
    auto* q = bad->addComponent<Parallax>();
    // A value that selects neither axis: the layer has to log a message and stay where it is.
    q->parallaxOrientation = static_cast<Helpers::ParallaxOrientation>(2);
    bad->setActive(true);
    step(10);
    // The sink holds a reference to the local lines, so it is removed before they go out of scope.
    Log::setSink({});
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) {
                               return l.find("Select orientation") != std::string::npos;
                           }),
              lines.end());
    EXPECT_FLOAT_EQ(xOf(*bad), 0.f);
}

// One step at speed 7 covers about 0.117. From -2.9 that passes -3, and the object lands on 5
// exactly, without carrying over the overshoot; y and z are kept. The second half does the same
// from 4.95 past 5.
TEST_F(CameraMotionTest, ParallaxManagerWrapsExactlyOntoTheOtherBound) {
    auto* m = Object::create("M")->addComponent<ParallaxManager>();
    m->speed = -7.f;
    m->x1 = -3.f;
    m->x2 = 5.f;
    Object* o = Object::create("O");
    o->transform().setPosition({-2.9f, 1.f, 2.f});
    m->obj = {o->ref()};
    step();
    EXPECT_EQ(o->transform().position(), Vec3(5.f, 1.f, 2.f));
    m->speed = 7.f;
    o->transform().setPosition({4.95f, 1.f, 2.f});
    step();
    EXPECT_EQ(o->transform().position().x, -3.f);
}

// Only obj2 is set, and it is the container's child that moves. At speed 60 a step is one unit:
// the child reaches 1, and three steps later, having run past the exit mark at 3, it sits on the
// entry mark at -3.
TEST_F(CameraMotionTest, GameParallaxWithoutFirstContainerMovesOnlyTheSecond) {
    auto* g = Object::create("G")->addComponent<GameParallax>();
    g->speed = 60.f;
    Object* exitMark = Object::create("Exit");
    exitMark->transform().setPosition({3.f, 0, 0});
    Object* entryMark = Object::create("Entry");
    entryMark->transform().setPosition({-3.f, 0, 0});
    g->x1 = Ref<Transform>(&exitMark->transform());
    g->x2 = Ref<Transform>(&entryMark->transform());
    Object* box = Object::create("Box");
    Object* child = Object::create("Cloud", box);
    g->obj2 = box->ref();
    step();
    EXPECT_NEAR(xOf(*child), 1.f, 1e-4f);
    step(3);
    EXPECT_FLOAT_EQ(xOf(*child), -3.f);
}

class FollowCameraTest : public CameraMotionTest {
protected:
    void SetUp() override {
        CameraMotionTest::SetUp();
        player = Object::create("Player");
        player->setTag("Player");
        Object* cam = Object::create("Follower");
        cam->transform().setPosition({0, 0, -10});
        follow = cam->addComponent<Helpers::FollowCamera>();
        step();  // finds the player
        step();
    }
    // Moves the player before each step, so the camera sees a change of dx in every frame.
    void moveEachFrame(float dx, int frames) {
        for (int i = 0; i < frames; ++i) {
            player->transform().translate({dx, 0, 0});
            step();
        }
    }
    Object* player = nullptr;
    Helpers::FollowCamera* follow = nullptr;
};

TEST_F(FollowCameraTest, LookAheadOnlyForMovesAboveTheThreshold) {
    ASSERT_TRUE(follow->target);
    moveEachFrame(0.2f, 1);
    EXPECT_EQ(follow->lookAheadPos, Vec3(3.f, 0, 0));
    moveEachFrame(-0.2f, 1);
    EXPECT_EQ(follow->lookAheadPos, Vec3(-3.f, 0, 0));
    // Moves of 0.05 are under the threshold, so the look-ahead drifts back to zero at 0.5 per
    // second: sixty frames take it from -3 to -2.5.
    moveEachFrame(0.05f, 60);
    EXPECT_NEAR(follow->lookAheadPos.x, -3.f + 0.5f, 1e-3f);
}

TEST_F(FollowCameraTest, SmoothsTowardsTheTargetAndNeverGoesBelowTheFloor) {
    player->transform().setPosition({4.f, -6.f, 0.f});
    // Hides the jump from the camera. Otherwise the 4 units would count as a fast move and push
    // the look-ahead to 3.
    follow->lastTargetPosition = player->transform().position();
    step();
    const Vec3 first = follow->transform().position();
    EXPECT_GT(first.x, 0.f);
    EXPECT_LT(first.x, 4.f);
    advance(8.f);
    const Vec3 p = follow->transform().position();
    EXPECT_NEAR(p.x, 4.f, 1e-2f);
    EXPECT_FLOAT_EQ(p.y, -1.f);
    EXPECT_NEAR(p.z, -10.f, 1e-3f);  // keeps its distance in z
    follow->reset();
    EXPECT_EQ(follow->transform().position(), Vec3(0, 0, -10));
    // The player is still at x = 4, so a camera that holds its place shows that reset() also ended
    // the following.
    step(5);
    EXPECT_EQ(follow->transform().position(), Vec3(0, 0, -10));
}

TEST_F(CameraMotionTest, ShakeReturnsExactlyToRest) {
    Object* cam = Object::create("Cam");
    const Vec3 rest{1.f, 2.f, -10.f};
    cam->transform().setLocalPosition(rest);
    auto* shake = cam->addComponent<CameraShake>();
    shake->initShake(0.7f, 0.5f);
    step();
    EXPECT_NE(cam->transform().localPosition(), rest);
    // The first argument bounds how far the camera may stray from rest; the small margin is for
    // rounding.
    EXPECT_LE(glm::length(cam->transform().localPosition() - rest), 0.7f + 1e-5f);
    shake->initShake();  // again mid-shake: the rest stays where it was
    advance(0.5f);
    step();
    EXPECT_FALSE(shake->shakeIsActive);
    EXPECT_EQ(cam->transform().localPosition(), rest);

    // A shake with no duration must end within its first step and leave the camera at rest.
    shake->shakeDuration = 0.f;
    shake->initShake();
    step();
    EXPECT_FALSE(shake->shakeIsActive);
    EXPECT_EQ(cam->transform().localPosition(), rest);
}

}  // namespace
