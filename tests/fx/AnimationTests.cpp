/*
 * Drives the show and hide animations frame by frame and checks where their objects are along the
 * way. Most tests build an object with panelAt, which leaves it inactive, set the animation's
 * fields and only then activate it, so the component starts with its final settings. From there
 * step() runs frames and advance() runs seconds of them, and the camera made in SetUp gives the
 * slides a view to start outside of.
 */
#include "fx/AnimateGameObject.h"
#include "fx/AnimateUI.h"
#include "fx/ModalAnimation.h"
#include "fx/OpenPanel.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIGraphic.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class AnimationTest : public EngineTest {
protected:
    void onEngineCreated(Engine& e) override {
        e.addSystem(std::make_unique<RenderSystem>()).setDrawEveryFrame(false);
        e.addSystem(std::make_unique<TweenManager>());
    }
    void SetUp() override {
        // The base set-up comes first: it brings up the engine that the camera object is created
        // in.
        EngineTest::SetUp();
        Object* cam = Object::create("Camera");
        cam->transform().setPosition({0, 0, -10});
        // This is half the view's height, so view() reports a height of 10 units and a width of 10
        // times the aspect ratio.
        cam->addComponent<Camera>()->setOrthographicSize(5.f);
    }
    /// An inactive object at `at`, for the caller to configure and activate.
    static Object* panelAt(Vec3 at, const char* name = "Panel") {
        Object* o = Object::create(name);
        // Deactivated before any component is added, so an animation cannot start with default
        // settings.
        o->setActive(false);
        o->transform().setPosition(at);
        return o;
    }
    static Vec3 at(const Object& o) { return o.transform().position(); }
    /// The view's width and height in world units.
    static Vec2 view() {
        const Camera* cam = Camera::main();
        return {cam->orthographicSize() * 2.f * cam->aspect(), cam->orthographicSize() * 2.f};
    }
};

TEST_F(AnimationTest, EntranceSlidesInAgainOnEveryShowAndKeepsItsRest) {
    const Vec3 rest{1.f, 2.f, 0.f};
    Object* o = panelAt(rest);
    auto* a = o->addComponent<AnimateUI>();
    a->duration = 0.5f;
    a->entranceDirection = AnimateUI::EntranceDirection::Right;
    o->setActive(true);
    step();
    EXPECT_GT(at(*o).x, rest.x + view().x * 0.5f);  // starts off to the right
    // 0.6 s outlasts the 0.5 s slide. The comparison after it is exact, so the slide must land on
    // the rest position and not merely near it.
    advance(0.6f);
    EXPECT_EQ(at(*o), rest);
    EXPECT_TRUE(a->runAgain);
    // Each round hides the panel twice, once at rest and once mid-slide. The second is the harder
    // case: if the position at activation were taken as home, the panel would settle too far to
    // the right.
    for (int shown = 0; shown < 2; ++shown) {
        o->setActive(false);
        step();
        o->setActive(true);
        step();
        EXPECT_GT(at(*o).x, rest.x + 1.f) << "show " << shown;
        // Hidden part way through the slide and shown again: it still comes to rest at home.
        o->setActive(false);
        step();
        o->setActive(true);
        advance(0.6f);
        EXPECT_EQ(at(*o), rest) << "show " << shown;
    }
}

TEST_F(AnimationTest, LoopsAndIdsFollowTheSettings) {
    struct Case {
        bool infinite;
        int loops;
        int expectCycles;  // -1: still running
    };
    // Both cases ask for 2 loops of 0.25 s. After 2 s the finite one is long over, while the
    // infinite one must ignore the count and still be playing.
    const Case cases[] = {{false, 2, 2}, {true, 2, -1}};
    for (const Case& c : cases) {
        Object* o = panelAt({0, 0, 0}, "Pulse");
        auto* a = o->addComponent<AnimateUI>();
        EXPECT_EQ(a->loops, 2);
        a->typeAnimation = AnimateUI::TypeAnimation::Scale;
        a->duration = 0.25f;
        a->repeat = true;
        a->infinite = c.infinite;
        a->loops = c.loops;
        o->setActive(true);
        step();
        advance(2.f);
        if (c.expectCycles < 0) {
            EXPECT_TRUE(a->tweener.isPlaying());
        } else {
            EXPECT_FALSE(a->tweener.isActive());
        }
        EXPECT_FALSE(a->runAgain);
        // The id is a prefix plus the object's name. The result counts the tweens stopped: 1 for
        // the infinite pulse, which is thereby ended before its object is destroyed, and 0 for the
        // finished one.
        EXPECT_EQ(tween::killById("general_ui_Pulse"), c.expectCycles < 0 ? 1 : 0);
        Object::destroy(o);
        step();
    }
    Object* g = panelAt({0, 0, 0}, "Spin");
    auto* spin = g->addComponent<AnimateGameObject>();
    spin->typeAnimation = AnimateGameObject::TypeAnimation::Rotation;
    spin->rotationRange = 90.f;
    spin->invertedInit = true;
    spin->repeat = true;
    spin->infinite = true;
    g->setActive(true);
    step(10);
    float z = g->transform().eulerAngles().z;
    // A small negative turn can come back as, say, 350 degrees. This folds it to -10, so that its
    // sign shows the direction.
    if (z > 180.f) z -= 360.f;
    EXPECT_LT(z, 0.f);  // inverted: turns the negative way
    EXPECT_EQ(tween::killById("general_Spin"), 1);
}

TEST_F(AnimationTest, InvertedTransitionGoesHalfBackThenSwingsTheWholeRange) {
    Object* o = panelAt({0, 0, 0});
    auto* a = o->addComponent<AnimateGameObject>();
    a->transitionRange = 2.f;
    a->duration = 1.f;
    a->invertedInit = true;
    a->repeat = true;
    a->infinite = true;
    a->loopType = LoopType::Yoyo;
    a->ease = Ease::Linear;
    o->setActive(true);
    step();
    float lo = 0.f, hi = 0.f;
    // With a range of 2 the first move covers only half of it, from 0 to -1, and must get there
    // within these 30 frames, half a second.
    for (int i = 0; i < 30; ++i) {
        step();
        lo = std::min(lo, at(*o).x);
    }
    EXPECT_NEAR(lo, -1.f, 0.05f);
    EXPECT_NEAR(hi, 0.f, 1e-6f);
    // Three seconds hold several 1 s legs of the yoyo, so both ends are reached. The extremes are
    // gathered over the frames because no single frame is sure to fall exactly on a turn.
    for (int i = 0; i < 60 * 3; ++i) {
        step();
        lo = std::min(lo, at(*o).x);
        hi = std::max(hi, at(*o).x);
    }
    EXPECT_NEAR(lo, -1.f, 0.05f);
    EXPECT_NEAR(hi, 1.f, 0.05f);
}

TEST_F(AnimationTest, ModalHideDuringTheEntranceLeavesFromTheRestAndComesBackIn) {
    const Vec3 rest{0.f, 0.5f, 0.f};
    Object* o = panelAt(rest);
    auto* m = o->addComponent<ModalAnimation>();
    m->enterDirection = ModalAnimation::AnimationDirection::Top;
    m->exitDirection = ModalAnimation::AnimationDirection::Left;
    m->exitEase = Ease::Linear;
    int exits = 0;
    m->onCompleteExit.add([&] { ++exits; });
    o->setActive(true);
    step(3);  // part way down
    ASSERT_GT(at(*o).y, rest.y + 1.f);
    m->hide();
    // hide() puts the panel back at rest at once, before another frame runs. Without that the exit
    // would start from the unfinished entrance and slide left at the wrong height, which the y
    // check below would catch.
    EXPECT_EQ(at(*o), rest);
    step(5);
    EXPECT_LT(at(*o).x, rest.x - 1.f);
    EXPECT_NEAR(at(*o).y, rest.y, 1e-6f);
    advance(1.f);
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(o->activeSelf());
    // The exit ends with the panel back home, so the next activation finds the right rest position
    // to slide towards.
    EXPECT_EQ(at(*o), rest);
    o->setActive(true);
    step();
    EXPECT_GT(at(*o).y, rest.y + 1.f);  // slides in again
    advance(1.f);
    EXPECT_EQ(at(*o), rest);
}

TEST_F(AnimationTest, OpenPanelMakesItsButtonAndOpensThePanel) {
    Object* panel = panelAt({0, 0, 0}, "Target");
    Object* b = Object::create("Opener");
    auto* open = b->addComponent<OpenPanel>();
    open->panel = panel->ref();
    // The test adds no button itself: OpenPanel has put one on its own object by the end of this
    // frame.
    step();
    UIButton* button = b->getComponent<UIButton>();
    ASSERT_NE(button, nullptr);
    // Invoking the click event directly leaves pointer input out, so only the link from button to
    // panel is tested.
    button->onClick().invoke();
    EXPECT_TRUE(panel->activeSelf());
}

}  // namespace
