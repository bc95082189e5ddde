// The instruments screen as a child plays it: taps on the icons, the pads and the strings.
#include <cmath>
#include <string>
#include <vector>

#include "app/Game.h"
#include "content/PlayScene.h"
#include "games/instruments/GameControllerInstruments.h"
#include "games/instruments/InstrumentKey.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/tween/Tween.h"
#include "support/GameTest.h"

namespace {

constexpr Screen kScreen = Screen::Instruments;
// Indexed by the same number as the controller's instruments and icons: guitar 0, maracas 1, drum
// 2. A new order there has to be mirrored here, or the checks against kIdle compare the wrong
// pair.
const char* const kIdle[3] = {"idle-guitar", "idle-maracas", "idle-drum"};

class InstrumentsTest : public GameTest {
protected:
    void open(std::uint64_t seed = 1) {
        Random::seed(seed);
        loadPlayScene();
        Object* host = Object::find("Game");
        ASSERT_NE(host, nullptr);
        Object* screen = host->findChild("Instruments");
        ASSERT_NE(screen, nullptr);
        controller = screen->getComponent<GameControllerInstruments>();
        ASSERT_NE(controller, nullptr);
        // The scene builds each icon at its place relative to slot 0.
        for (int i = 0; i < 3; ++i)
            iconOffset[i] =
                controller->instrumentIcons[i]->position() - controller->pos[0]->position();
        // Selecting the screen deals the icons into the slots, so the seed is set and the offsets
        // are measured before it. Afterwards an icon may stand at slot 1, and its distance from
        // slot 0 would no longer be its own offset.
        host->getComponent<Game>()->selectGame(kScreen);
        step(2);
        ASSERT_TRUE(screen->activeSelf());
    }

    /// The instrument whose object is active; -1 when none is.
    int held() const {
        int found = -1;
        for (int i = 0; i < 3; ++i) {
            if (controller->instruments[i]->activeSelf()) {
                EXPECT_EQ(found, -1) << "two instruments held";
                found = i;
            }
        }
        return found;
    }
    bool iconShown(int i) const { return controller->instrumentIcons[i]->object().activeSelf(); }
    Vec2 iconPoint(int i) const { return Vec2(controller->instrumentIcons[i]->position()); }
    /// The slot an icon sits in (at the slot plus its own offset), or -1.
    int slotOf(int i) const {
        // An icon at pos[1] + iconOffset[i] gives 1, and one away from both slots gives -1; the
        // tolerance absorbs float rounding. Whether the icon is shown plays no part, so callers
        // skip the held one.
        const Vec3 p = controller->instrumentIcons[i]->position();
        for (int k = 0; k < 2; ++k) {
            const Vec3 slot = controller->pos[k]->position();
            if (glm::length(p - (slot + iconOffset[i])) < 1e-5f) return k;
        }
        return -1;
    }
    std::string princessAnimation() const { return controller->princess->state().currentName(0); }
    AudioSource& sound() const { return *controller->getComponent<AudioSource>(); }

    // Taps nothing when the deal already gave this instrument, since its icon is then hidden.
    // Tests use it to start from a known instrument whatever the seed.
    void hold(int instrument) {
        if (held() != instrument) tap(iconPoint(instrument));
        ASSERT_EQ(held(), instrument);
    }
    /// On the ball of a maraca, at the centre of a pad.
    Vec2 partPoint(int instrument, int side) const {
        // Meant for MARACAS and DRUM: any other index falls through to the drum points. Side 0 is
        // the left part and side 1 the right, as in the names of the hit animations.
        const auto& points = instrument == GameControllerInstruments::MARACAS ? controller->maracas
                                                                              : controller->drums;
        return Vec2(points[side]->position());
    }
    /// Steps until the princess leaves `animation`; the game time it happened at.
    double timeWhenLeaving(const std::string& animation, float limit) {
        // The limit stops the loop when the pose never ends. The time is returned on a timeout
        // too, so the caller has to check the animation afterwards to tell the two cases apart.
        const double end = Time::time() + limit;
        while (princessAnimation() == animation && Time::time() < end) step();
        return Time::time();
    }

    void leave() { tap(Vec2(controller->exitBtn->transform().position())); }
    // Neither reseeds nor reloads the scene, so whatever leave() left behind is still there; the
    // tests of coming back depend on that.
    void comeBack() {
        Object::find("Game")->getComponent<Game>()->selectGame(kScreen);
        step();
    }

    GameControllerInstruments* controller = nullptr;
    Vec3 iconOffset[3]{};
};

/// Seeds of the shuffle that deals the instruments at Init.
class InstrumentsDealTest : public InstrumentsTest, public ::testing::WithParamInterface<int> {};

TEST_P(InstrumentsDealTest, TheIconsShownAreTheTwoInstrumentsNotHeldEachInItsSlot) {
    open(static_cast<std::uint64_t>(GetParam()));
    const int h = held();
    ASSERT_GE(h, 0);
    EXPECT_EQ(princessAnimation(), kIdle[h]);
    EXPECT_FALSE(iconShown(h));
    // Filled in icon order, not slot order: with the maracas held it has the slots of the guitar
    // and the drum. A shared slot or a -1 matches neither accepted pair.
    std::vector<int> slots;
    for (int i = 0; i < 3; ++i) {
        if (i == h) continue;
        EXPECT_TRUE(iconShown(i));
        slots.push_back(slotOf(i));
    }
    EXPECT_TRUE((slots == std::vector<int>{0, 1}) || (slots == std::vector<int>{1, 0}));
}
INSTANTIATE_TEST_SUITE_P(Seeds, InstrumentsDealTest, ::testing::Range(1, 9));

TEST_F(InstrumentsTest, LeavingAndComingBackDealsAgain) {
    open();
    leave();
    EXPECT_FALSE(controller->object().activeSelf());
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(iconShown(i));
        EXPECT_FALSE(controller->instruments[i]->activeSelf());
    }

    comeBack();
    const int h = held();
    ASSERT_GE(h, 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(iconShown(i), i != h);
}

TEST_F(InstrumentsTest, LeavingEndsTheNotesAndTheInvitationAndComingBackResumesNothing) {
    open();
    Vec3 rest[3];
    for (int i = 0; i < 3; ++i) rest[i] = controller->instrumentIcons[i]->localScale();
    hold(GameControllerInstruments::MARACAS);
    auto invited = [&] {
        for (int i = 0; i < 3; ++i) {
            if (tween::isTweening(*controller->instrumentIcons[i])) return true;
        }
        return false;
    };
    // Up to 300 frames, or 5 s, is enough to meet the first invitation, which comes at about 4 s.
    for (int n = 0; n < 5 * 60 && !invited(); ++n) step();
    ASSERT_TRUE(invited());
    step(10);
    tap(partPoint(GameControllerInstruments::MARACAS, 0));
    step(5);
    ParticleSystem& notes = *controller->musicParticles;
    // Without living notes here, the zero count after leaving would prove nothing.
    ASSERT_GT(notes.particleCount(), 0u);

    leave();
    ASSERT_FALSE(controller->object().activeSelf());
    EXPECT_EQ(notes.particleCount(), 0u);
    EXPECT_FALSE(notes.isPlaying());

    comeBack();
    // One second is well short of the next invitation, so a tween or a changed scale in these
    // frames points to something left over from the first visit. The exact comparison also catches
    // an icon frozen part-way through its growth.
    for (int n = 0; n < 60; ++n) {
        step();
        ASSERT_EQ(notes.particleCount(), 0u) << "frame " << n;
        for (int i = 0; i < 3; ++i) {
            ASSERT_FALSE(tween::isTweening(*controller->instrumentIcons[i])) << "frame " << n;
            ASSERT_EQ(controller->instrumentIcons[i]->localScale(), rest[i]) << "frame " << n;
        }
        for (int side = 0; side < 2; ++side) {
            Transform& maraca = controller->instruments[GameControllerInstruments::MARACAS]
                                    ->child(side)
                                    ->transform();
            ASSERT_FALSE(tween::isTweening(maraca)) << "frame " << n;
        }
    }
}

TEST_F(InstrumentsTest, TappingTheIconInSlotOneLeavesThePreviousInstrumentsIconThere) {
    open();
    // The tapped and the held instrument change places, so the rounds alternate between two of
    // them. With the guitar held, the maracas in slot 0 and the drum in slot 1, round 0 takes the
    // drum and puts the guitar in slot 1, round 1 takes the guitar back, and the maracas stay in
    // slot 0.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        const int before = held();
        int inSlot1 = -1, inSlot0 = -1;
        for (int i = 0; i < 3; ++i) {
            if (i != before && slotOf(i) == 1) inSlot1 = i;
            if (i != before && slotOf(i) == 0) inSlot0 = i;
        }
        ASSERT_GE(inSlot1, 0);
        ASSERT_GE(inSlot0, 0);

        tap(iconPoint(inSlot1));

        EXPECT_EQ(held(), inSlot1);
        EXPECT_EQ(princessAnimation(), kIdle[inSlot1]);
        EXPECT_FALSE(iconShown(inSlot1));
        EXPECT_TRUE(iconShown(before));
        EXPECT_EQ(slotOf(before), 1);
        EXPECT_EQ(slotOf(inSlot0), 0);
    }
}

TEST_F(InstrumentsTest, OnlyTheVisibleIconsAreInvitedAboutEveryFourSeconds) {
    open();
    const int h = held();
    Transform& heldIcon = *controller->instrumentIcons[h];
    int invitedFrames = 0;
    for (int frame = 0; frame < 60 * 9; ++frame) {
        step();
        ASSERT_EQ(heldIcon.localScale(), Vec3(1)) << "frame " << frame;
        for (int i = 0; i < 3; ++i) {
            if (i != h && controller->instrumentIcons[i]->localScale().x > 1.001f) {
                ++invitedFrames;
                // One icon is enough to count the frame, so two icons growing together don't count
                // twice.
                break;
            }
        }
    }
    // Two invitations of about a second each in 9 s (at 4 s and 8 s).
    EXPECT_GT(invitedFrames, 2 * 50);
    // The bounds are 100 and 124 frames: a single invitation of about 60 frames falls below them,
    // and three, about 180, go above.
    EXPECT_LT(invitedFrames, 2 * 62);
}

TEST_F(InstrumentsTest, TheDrumHoldsItsHitPoseForAFractionOfASecondAfterItsSound) {
    open();
    hold(GameControllerInstruments::DRUM);
    const float length = controller->audioClipDrum[0]->length();
    ASSERT_GT(length, 0.1f);

    // Touch and step replace tap(), which runs one frame beyond the hit, so hitAt is the time of
    // the hit frame itself.
    touchDown(partPoint(GameControllerInstruments::DRUM, 0));
    step();
    ASSERT_EQ(princessAnimation(), "drum-hit-left");
    ASSERT_TRUE(sound().isPlaying());
    const double hitAt = Time::time();
    touchUp(partPoint(GameControllerInstruments::DRUM, 0));

    const double leftAt = timeWhenLeaving("drum-hit-left", 3.f);
    EXPECT_EQ(princessAnimation(), "idle-drum");
    // The pose outlasts the clip by 0.3 s: with a clip of 0.5 s the princess would return to idle
    // about 0.8 s after the hit, give or take 2.5 frames.
    EXPECT_NEAR(leftAt - hitAt, length + 0.3, 2.5 * kFrame);
    EXPECT_FALSE(sound().isPlaying());
}

TEST_F(InstrumentsTest, TheMaracasReturnToIdleWhenTheirSoundEnds) {
    open();
    hold(GameControllerInstruments::MARACAS);
    const float length = controller->audioClipMaraca[1]->length();
    ASSERT_GT(length, 0.1f);

    tap(partPoint(GameControllerInstruments::MARACAS, 1));
    ASSERT_EQ(princessAnimation(), "maraca-hit-right");
    const double hitAt = Time::time() - kFrame;  // tap() ran one frame past the hit

    const double leftAt = timeWhenLeaving("maraca-hit-right", 3.f);
    EXPECT_EQ(princessAnimation(), "idle-maracas");
    // Unlike the drum, the maracas add no extra time to the length of the clip.
    EXPECT_NEAR(leftAt - hitAt, length, 2.5 * kFrame);
    EXPECT_FALSE(sound().isPlaying());
}

TEST_F(InstrumentsTest, ASecondHitKeepsThePoseRunningButRestartsTheSoundAndTheBounce) {
    open();
    hold(GameControllerInstruments::DRUM);
    const Vec2 pad = partPoint(GameControllerInstruments::DRUM, 1);
    Transform& padTransform =
        controller->instruments[GameControllerInstruments::DRUM]->child(1)->transform();

    tap(pad);
    // Keeps the track entry itself, because the animation name alone would be the same after a
    // restart.
    const auto pose = controller->princess->state().current(0);
    ASSERT_EQ(pose->animationName(), "drum-hit-right");
    // The wait lets the sound advance and the pad shrink away from rest, so that a restart of
    // either shows up as a jump back.
    advance(0.15f);
    const float soundTime = sound().time();
    const float squeezed = padTransform.localScale().x;
    EXPECT_LT(squeezed, 0.79f);

    touchDown(pad);
    step();
    EXPECT_EQ(controller->princess->state().current(0), pose) << "the pose restarted";
    EXPECT_LT(sound().time(), soundTime);
    EXPECT_GT(padTransform.localScale().x, squeezed) << "the bounce starts over from rest";
    touchUp(pad);
    step();
}

TEST_F(InstrumentsTest, ACancelledTouchOnAMaracaDoesNotSwallowTheNextTap) {
    open();
    hold(GameControllerInstruments::MARACAS);
    const Vec2 ball = partPoint(GameControllerInstruments::MARACAS, 1);
    touchDown(ball);
    step();
    ASSERT_EQ(princessAnimation(), "maraca-hit-right");
    touchMove(ball + Vec2(0.05f, 0));
    step();
    touchCancel();
    step();
    // Waits out the pose of the first hit, so the same animation seen after the next tap can only
    // come from that tap.
    timeWhenLeaving("maraca-hit-right", 3.f);
    ASSERT_EQ(princessAnimation(), "idle-maracas");
    tap(ball);
    EXPECT_EQ(princessAnimation(), "maraca-hit-right");
}

// Starts each test with the guitar in hand and a press counter on each of its six strings. Indexes
// run from 0 to 5, while the string objects are named from 1.
class InstrumentKeyTest : public InstrumentsTest {
protected:
    void SetUp() override {
        InstrumentsTest::SetUp();
        open();
        hold(GameControllerInstruments::GUITAR);
        for (int i = 0; i < 6; ++i) {
            Object* string =
                controller->instruments[0]->findChild("GuitarString" + std::to_string(i + 1));
            ASSERT_NE(string, nullptr);
            strings[i] = string;
            string->getComponent<InstrumentKey>()->onPressBegan.add([this, i] { ++presses[i]; });
        }
    }
    Vec2 on(int i, float dx = 0) const {
        return Vec2(strings[i]->transform().position()) + Vec2(dx, 0);
    }
    // A press swaps two renderers, and both sides of the swap are checked: GuitarString3 counts as
    // pressed only when GuitarString3_small is enabled and its own sprite is disabled.
    bool pressedImageShown(int i) const {
        Object* image = strings[i]->parent()->findChild(strings[i]->name() + "_small");
        return image && image->getComponent<SpriteRenderer>()->enabled() &&
               !strings[i]->getComponent<SpriteRenderer>()->enabled();
    }
    AudioSource& note(int i) const {
        return *strings[i]->getComponent<InstrumentKey>()->getAudioSource();
    }
    /// String i has just been pressed for the n-th time: drawn pressed, its note from the start.
    void expectFreshPress(int i, int n) const {
        // n is the total since SetUp, not since the last check. A note position under 0.05 s,
        // about three frames, shows that the sound started again and isn't the earlier press
        // ringing on.
        EXPECT_EQ(presses[i], n);
        EXPECT_TRUE(pressedImageShown(i));
        EXPECT_LT(note(i).time(), 0.05f);
    }

    Object* strings[6] = {};
    int presses[6] = {};
};

TEST_F(InstrumentKeyTest, AHeldStringDoesNotRetriggerButSlidingOffAndBackOnDoes) {
    touchDown(on(2));
    step();
    EXPECT_EQ(presses[2], 1);
    EXPECT_TRUE(pressedImageShown(2));
    EXPECT_TRUE(note(2).isPlaying());

    // Along the string: still the same press, the note rings on.
    for (int k = 1; k <= 10; ++k) {
        // The finger goes from 0.05 to 0.5 units along the string, one move a frame. The ten
        // frames take about 0.17 s, so an undisturbed note is past 0.1 s afterwards.
        touchMove(on(2, 0.05f * float(k)));
        step();
    }
    EXPECT_EQ(presses[2], 1);
    EXPECT_GT(note(2).time(), 0.1f);

    // Off the guitar, then back onto the string.
    touchMove(on(2) + Vec2(0, 3.5f));
    step();
    EXPECT_FALSE(pressedImageShown(2));
    touchMove(on(2));
    step();
    expectFreshPress(2, 2);

    touchUp(on(2));
    step();
    EXPECT_FALSE(pressedImageShown(2));
    EXPECT_EQ(presses[2], 2);
}

TEST_F(InstrumentKeyTest, ACancelledFingerLetsGoOfTheStringSoTheNextTouchPlaysIt) {
    touchDown(on(2));
    step();
    touchMove(on(2, 0.05f));
    step();
    touchCancel();
    step();
    EXPECT_FALSE(pressedImageShown(2));
    EXPECT_EQ(presses[2], 1);
    // Lets the old note get beyond the 0.05 s that expectFreshPress allows, so only a restarted
    // one can meet it.
    advance(0.2f);
    touchDown(on(2));
    step();
    expectFreshPress(2, 2);
    touchUp(on(2));
    step();
}

TEST_F(InstrumentKeyTest, AFingerStrummingAcrossTheStringsPlaysEachOnce) {
    touchDown(on(0));
    step();
    for (int i = 1; i < 6; ++i) {
        touchMove(on(i));
        step();
    }
    touchUp(on(5));
    step();
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(presses[i], 1) << "string " << i + 1;
        // A note goes on after the finger has slid off its string: the first string was left
        // several frames ago and must still be playing.
        EXPECT_TRUE(note(i).isPlaying()) << "string " << i + 1;
    }
}

}  // namespace
