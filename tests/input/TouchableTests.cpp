/*
 * Moves simulated fingers over colliders in the world and checks which callbacks the touch
 * components raise, and in what order. Callbacks append short names to one shared list, and the
 * tests compare that list as a whole, so a missing, extra or misplaced event fails. Input calls
 * are followed by step(), because the components react when a frame runs. Besides the list, the
 * tests read static state that the objects share: the finger ids now held and the lock that
 * skeleton buttons take while their action runs.
 */
#include "support/GameTest.h"
#include "support/Tones.h"

#include "input/ButtonWorld.h"
#include "input/TGOScaleAnimation.h"
#include "input/TouchButtonExtend.h"
#include "input/TouchEvent.h"
#include "input/TouchGameObject.h"
#include "input/TouchHandlerExtended.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIImage.h"

#include <string>
#include <vector>

namespace {
// Kept outside the fixture so that callbacks need to capture only a name, by value, and can still
// append here.
std::vector<std::string> events;

class TouchableTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The list outlives the fixture, so entries left by the previous test would otherwise
        // spoil the first comparison of this one.
        events.clear();
        camera();
        TouchHandlerExtended::Init();
    }

    // The default box is one unit wide, so boxes at x = -2 and x = 2 are three units apart and no
    // single touch point can lie on both.
    Object* box(const std::string& name, Vec2 at, Vec2 size = {1, 1}) {
        Object* o = Object::create(name);
        o->transform().setPosition(Vec3(at, 0));
        o->addComponent<BoxCollider2D>()->setSize(size);
        return o;
    }

    TouchGameObject* touchable(const std::string& name, Vec2 at) {
        Object* o = box(name, at);
        auto* t = o->addComponent<TouchGameObject>();
        // The name is captured by copy: the callback runs long after this function has returned,
        // when the parameter may refer to a string that is gone.
        t->onTouched.add([name] { events.push_back(name + " on"); });
        t->offTouched.add([name] { events.push_back(name + " off"); });
        return t;
    }
};
}  // namespace

TEST_F(TouchableTest, SlidingFromOneObjectToAnotherReleasesTheFirstThenPressesTheSecond) {
    touchable("A", {-2, 0});
    touchable("B", {2, 0});
    step();
    touchDown({-2, 0});
    step();
    // The finger jumps from one box to the other with no stop in between, so the release of A and
    // the press of B both follow from a single move.
    touchMove({2, 0});
    // Two frames are given for the handover. The test fixes the order of the events, not the frame
    // in which B is pressed.
    step();
    step();
    EXPECT_EQ(events, (std::vector<std::string>{"A on", "A off", "B on"}));
    // The list must hold the finger once. If A had kept its claim while B took the finger, 0 would
    // be listed twice or under the wrong owner.
    EXPECT_EQ(TouchHandlerInterface::fingerIds, std::vector<int>{0});
    touchUp({2, 0});
    step();
    EXPECT_EQ(events.back(), "B off");
    EXPECT_TRUE(TouchHandlerInterface::fingerIds.empty());
}

TEST_F(TouchableTest, SlidingBackOnPressesOnlyWithTouchFromOut) {
    TouchGameObject* a = touchable("A", {0, 0});
    // With the flag off, only a touch that begins on the object presses it. In the sliding test
    // above, B keeps the default and is pressed by a finger that came down elsewhere.
    a->touchFromOut = false;
    step();
    touchDown({0, 0});
    step();
    touchMove({3, 3});
    step();
    touchMove({0, 0});
    step();
    // The extra frame gives an unwanted late press the chance to show up before the list is
    // compared.
    step();
    EXPECT_EQ(events, (std::vector<std::string>{"A on", "A off"}));
}

TEST_F(TouchableTest, SecondFingerCannotPressAHeldObject) {
    touchable("A", {0, 0});
    step();
    touchDown({0, 0}, 1);
    step();
    // Finger 2 comes down at (3, 3), outside the box, and slides on, so the refusal is tested for
    // a finger that could press the object if finger 1 were not holding it.
    touchDown({3, 3}, 2);
    step();
    touchMove({0, 0}, 2);
    step();
    EXPECT_EQ(events, std::vector<std::string>{"A on"});
    touchUp({0, 0}, 1);
    step();
    step();  // the second finger still rests on it and may press it now
    EXPECT_EQ(events, (std::vector<std::string>{"A on", "A off", "A on"}));
}

TEST_F(TouchableTest, UiUnderThePointerBlocksUnlessForcedThrough) {
    TouchGameObject* a = touchable("A", {0, 0});
    Object* canvasObject = Object::create("Canvas");
    canvasObject->addComponent<Canvas>();
    Object* panel = Object::create("Panel", canvasObject);
    panel->addComponent<UIImage>();  // fills the canvas by default anchors? make it cover all
    // Ties the panel's corners to those of the canvas, so that the touch at the world origin also
    // falls on the panel.
    if (auto* rect = panel->getComponent<UIRect>()) rect->setAnchors({0, 0}, {1, 1});
    step();
    touchDown({0, 0});
    step();
    EXPECT_TRUE(events.empty());
    touchUp({0, 0});
    step();
    // The first finger has been lifted by now, so the second touch repeats the first one exactly
    // and only this flag can explain the different result.
    a->setThroughUI(true);
    touchDown({0, 0});
    step();
    EXPECT_EQ(events, std::vector<std::string>{"A on"});
}

TEST_F(TouchableTest, DestroyingAHeldObjectFreesItsFinger) {
    TouchGameObject* a = touchable("A", {0, 0});
    step();
    touchDown({0, 0});
    step();
    EXPECT_EQ(TouchHandlerInterface::fingerIds, std::vector<int>{0});
    // No touchUp is sent, so the id can leave the list only through the destruction. An id left
    // behind would make the finger count as held with no object to release it.
    Object::destroy(&a->object());
    step();
    EXPECT_TRUE(TouchHandlerInterface::fingerIds.empty());
}

TEST_F(TouchableTest, TouchEventMatchesByNameAndClicksOnlyOnRelease) {
    for (int i = 0; i < 2; ++i) {
        // Both objects carry the same name but lie four units apart. A touch on either one raises
        // the events of both, because the match is by name and not by object.
        Object* o = box("Twin", {i == 0 ? -2.f : 2.f, 0});
        auto* t = o->addComponent<TouchEvent>();
        const std::string id = std::to_string(i);
        t->onTouchBegan.add([id] { events.push_back("began" + id); });
        t->onTouchEnded.add([id] { events.push_back("ended" + id); });
        t->onTouchClick.add([id] { events.push_back("click" + id); });
    }
    step();
    tap({-2, 0});
    // Both twins begin first; after that each one finishes its own ended and click before the next
    // one starts.
    EXPECT_EQ(events, (std::vector<std::string>{"began0", "began1", "ended0", "click0", "ended1",
                                                "click1"}));
    events.clear();
    touchDown({2, 0});
    step();
    touchMove({6, 0});  // slides off: ended without click
    step();
    touchUp({6, 0});
    step();
    EXPECT_EQ(events, (std::vector<std::string>{"began0", "began1", "ended0", "ended1"}));
}

TEST_F(TouchableTest, ScaleAnimationPulsesAndComesBack) {
    TouchGameObject* a = touchable("A", {0, 0});
    auto* pulse = a->object().addComponent<TGOScaleAnimation>();
    pulse->scale = 1.5f;
    step();
    touchDown({0, 0});
    step();
    // The pulse is near its peak after 0.25 s and must be over by 0.55 s. The finger stays down
    // throughout, so the return to normal size does not depend on a release. The peak gets the
    // wider tolerance because a frame need not land exactly on it.
    advance(0.25f);
    EXPECT_NEAR(a->transform().localScale().x, 1.5f, 0.05f);
    advance(0.3f);
    EXPECT_NEAR(a->transform().localScale().x, 1.f, 1e-3f);
}

TEST_F(TouchableTest, HoldButtonRaisesPressedEveryFrameBetweenBeganAndEnded) {
    Object* o = box("Hold", {0, 0});
    auto* b = o->addComponent<TouchButtonExtend>();
    int pressed = 0;
    b->onPressBegan.add([] { events.push_back("began"); });
    b->onPressEnded.add([] { events.push_back("ended"); });
    b->onPressed.add([&pressed] { ++pressed; });
    step();
    touchDown({0, 0});
    step(4);
    touchUp({0, 0});
    step(3);
    EXPECT_EQ(events, (std::vector<std::string>{"began", "ended"}));
    // One call for each of the four frames with the finger down, the first included. The three
    // frames after the release add none.
    EXPECT_EQ(pressed, 4);
}

TEST_F(TouchableTest, SkeletonButtonLocksEveryButtonWorldUntilItsActionEnds) {
    Object* spine = box("Spine", {-2, 0});
    auto* sb = spine->addComponent<ButtonWorld>();
    sb->type = ButtonWorld::TypeButtonWorld::SpineSkeleton;
    // The action takes half a second, so the one-second advance further down is enough to see it
    // end and the lock open.
    sb->time = 0.5f;
    sb->onTouched.add([] { events.push_back("spine"); });

    Object* plain = box("Plain", {2, 0});
    auto* sound = plain->addComponent<AudioSource>(makeTone("click", 0.2f));
    // Playback may come only from a tap here; a sound that started by itself would defeat both
    // isPlaying checks.
    sound->setPlayOnAwake(false);
    auto* pb = plain->addComponent<ButtonWorld>();
    pb->onTouched.add([] { events.push_back("plain"); });
    step();

    tap({-2, 0});
    tap({2, 0});  // locked: no sound, no event
    EXPECT_FALSE(sound->isPlaying());
    advance(1.f);
    EXPECT_EQ(events, std::vector<std::string>{"spine"});
    tap({2, 0});
    EXPECT_TRUE(sound->isPlaying());
    // The sound is checked right after the tap, but the button's own event only after this short
    // wait.
    advance(0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"spine", "plain"}));
}

TEST_F(TouchableTest, SkeletonButtonLeavingTheScreenOrDestroyedMidActionReleasesTheLock) {
    for (const bool destroy : {false, true}) {
        Object* spine = box("Spine", {-2, 0});
        auto* sb = spine->addComponent<ButtonWorld>();
        sb->type = ButtonWorld::TypeButtonWorld::SpineSkeleton;
        // Five seconds is far longer than the few frames stepped here, so the lock cannot open
        // merely because the action ran out.
        sb->time = 5.f;
        step();
        tap({-2, 0});
        EXPECT_FALSE(ButtonWorld::corrutineFinished) << destroy;
        if (destroy) {
            sb->setEnabled(false);  // no onDisable comes with the destruction then
            Object::destroy(spine);
            step();
        } else {
            // The lock is checked without another step in this case, so deactivating the object
            // must release it at once, whereas the destroyed object gets a frame first.
            spine->setActive(false);
        }
        EXPECT_TRUE(ButtonWorld::corrutineFinished) << destroy;
        // Removes the hidden button of the first round, so that the second round starts with only
        // its own box at this place.
        if (!destroy) Object::destroy(spine);
        step();
    }
}

TEST_F(TouchableTest, ACancelledTouchEndsItsPressSilentlyAndTheNextTapWorks) {
    TouchGameObject* a = touchable("A", {-2, 0});
    auto* ev = box("Ev", {2, 0})->addComponent<TouchEvent>();
    ev->onTouchBegan.add([] { events.push_back("Ev began"); });
    ev->onTouchEnded.add([] { events.push_back("Ev ended"); });
    ev->onTouchClick.add([] { events.push_back("Ev click"); });
    ev->onTouchCanceled.add([] { events.push_back("Ev canceled"); });
    step();

    touchDown({-2, 0});
    step();
    // The move stays inside the box, which reaches from x = -2.5 to -1.5, so the press goes on and
    // no event is expected from it.
    touchMove({-1.9f, 0});
    step();
    touchCancel();
    step();
    EXPECT_EQ(events, std::vector<std::string>{"A on"});  // no offTouched: a cancel is no release
    EXPECT_TRUE(a->isOutGameObject);
    // -1 stands for no finger. If the old id stayed here, the object would still count as held and
    // the next tap could not press it.
    EXPECT_EQ(a->actualTouchFingerId, -1);
    EXPECT_TRUE(TouchHandlerInterface::fingerIds.empty());
    tap({-2, 0});
    EXPECT_EQ(events, (std::vector<std::string>{"A on", "A on", "A off"}));

    events.clear();
    touchDown({2, 0});
    step();
    touchCancel();
    step();
    // This component reports the cancel through a callback of its own, in place of ended and
    // click, while the touchable above stays silent.
    EXPECT_EQ(events, (std::vector<std::string>{"Ev began", "Ev canceled"}));
    EXPECT_EQ(ev->fingerId, -1);
    tap({2, 0});
    EXPECT_EQ(events, (std::vector<std::string>{"Ev began", "Ev canceled", "Ev began", "Ev ended",
                                                "Ev click"}));
}

TEST_F(TouchableTest, AFingerLiftedOrCancelledWhileTheObjectIsInactiveEndsItsPress) {
    auto* hold = box("Hold", {-2, 0})->addComponent<TouchButtonExtend>();
    int pressed = 0;
    hold->onPressBegan.add([] { events.push_back("began"); });
    hold->onPressEnded.add([] { events.push_back("ended"); });
    hold->onPressed.add([&pressed] { ++pressed; });

    Object* button = box("Button", {2, 0});
    auto* renderer = button->addComponent<SpriteRenderer>();
    const auto normal = Sprite::create(Texture::create(4, 4));
    renderer->setSprite(normal);
    auto* world = button->addComponent<ButtonWorld>();
    // A separate sprite, so that the renderer shows which of the two states the button is in.
    world->pressedSprite = Sprite::create(Texture::create(4, 4));
    step();

    // Runs everything twice, first with a lifted finger and then with a cancelled touch. For the
    // hold button both must give the same list, so a cancel counts as ended here.
    for (const bool cancel : {false, true}) {
        events.clear();
        pressed = 0;
        touchDown({-2, 0});
        step();
        hold->object().setActive(false);
        cancel ? touchCancel() : touchUp({-2, 0});
        step();
        hold->object().setActive(true);
        // The finger is already gone when the object comes back. Three frames would let a press
        // that was never closed raise more pressed calls and fail the count below.
        step(3);
        EXPECT_EQ(events, (std::vector<std::string>{"began", "ended"})) << cancel;
        EXPECT_FALSE(hold->istouching) << cancel;
        EXPECT_EQ(pressed, 1) << cancel;  // only the frame before it went inactive

        touchDown({2, 0});
        step();
        EXPECT_EQ(renderer->sprite(), world->pressedSprite) << cancel;
        // Hidden while it shows the pressed sprite; after it returns, the normal sprite must be
        // back although the object was inactive when the touch ended.
        button->setActive(false);
        cancel ? touchCancel() : touchUp({2, 0});
        step();
        button->setActive(true);
        step();
        EXPECT_EQ(renderer->sprite(), normal) << cancel;
    }
}

TEST_F(TouchableTest, SkeletonButtonKeepsTheLockWhileOnlyItsComponentIsDisabled) {
    auto skeletonButton = [this](const std::string& name, Vec2 at, float time) {
        auto* b = box(name, at)->addComponent<ButtonWorld>();
        b->type = ButtonWorld::TypeButtonWorld::SpineSkeleton;
        b->time = time;
        b->onTouched.add([name] { events.push_back(name); });
        return b;
    };
    // A's action lasts 0.5 s and B's 2 s, so the waits of 0.8 s and 2.5 s below each outlast the
    // action they are meant for.
    ButtonWorld* a = skeletonButton("A", {-2, 0}, 0.5f);
    ButtonWorld* b = skeletonButton("B", {2, 0}, 2.f);
    step();

    tap({-2, 0});
    a->setEnabled(false);  // its object stays active: the action runs on
    EXPECT_FALSE(ButtonWorld::corrutineFinished);
    tap({2, 0});
    EXPECT_FALSE(b->isSequenceRunning("action"));  // still A's lock
    advance(0.8f);
    EXPECT_EQ(events, std::vector<std::string>{"A"});
    EXPECT_TRUE(ButtonWorld::corrutineFinished);

    a->setEnabled(true);
    tap({2, 0});
    // Without B's action running, the checks that follow would say nothing about whose lock
    // survives.
    ASSERT_TRUE(b->isSequenceRunning("action"));
    // The lock is one flag for all buttons, so a button that goes away may clear it only if its
    // own action set it. Otherwise A would unlock the others in the middle of B's action.
    a->object().setActive(false);  // A holds nothing now: B's lock stays
    Object::destroy(&a->object());
    step();
    EXPECT_FALSE(ButtonWorld::corrutineFinished);
    advance(2.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(ButtonWorld::corrutineFinished);
}

// The boxes are two units wide: A covers x from -1 to 1 and B from -0.5 to 1.5, so each point
// used, from 0 to 0.6, lies on both. The list holds the current holders, and its size must stay
// one. Which object holds the finger is left open.
TEST_F(TouchableTest, OneFingerHoldsOnlyOneOfTwoOverlappingObjects) {
    std::vector<std::string> held;
    for (const std::string name : {"A", "B"}) {  // B half a unit right of A
        const float x = name == "A" ? 0.f : 0.5f;
        auto* t = box(name, {x, 0}, {2, 2})->addComponent<TouchGameObject>();
        t->onTouched.add([&held, name] { held.push_back(name); });
        // Removing the name on release turns the list into a record of the present state, unlike
        // the running log in events.
        t->offTouched.add([&held, name] { std::erase(held, name); });
    }
    step();
    touchDown({0.25f, 0});  // over both
    step();
    EXPECT_EQ(held.size(), 1u);
    for (Vec2 at : {Vec2(0.3f, 0.1f), Vec2(0.6f, 0), Vec2(0.f, 0.f)}) {  // sliding within both
        touchMove(at);
        step();
        step();
        EXPECT_EQ(held.size(), 1u) << at.x;
    }
    EXPECT_EQ(TouchHandlerInterface::fingerIds, std::vector<int>{0});
    touchUp({0.f, 0.f});
    step();
    EXPECT_TRUE(held.empty());
    EXPECT_TRUE(TouchHandlerInterface::fingerIds.empty());
}
