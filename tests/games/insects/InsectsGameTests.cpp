/*
 * Plays the insect game by touch, frame by frame, and checks how bottles ask for creatures, fill,
 * swap and celebrate, and what leaving halfway clears away. The fixture reads the game's state
 * from what the scene shows: the number and the count from their texts, the wanted kind from the
 * picture on a bottle. Where the game draws by chance, tests reopen it or wait until the case they
 * need comes up. Time passes mostly through frame(), which also records fireworks; frames passed
 * with step() or a tap are not searched for them.
 */
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/Game.h"
#include "audio/AutoDestroyAudioObject.h"
#include "games/insects/GameControllerInsects.h"
#include "games/insects/Insect.h"
#include "kit/Firework.h"
#include "kit/ItemsGenerator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"
#include "platform/tween/Tween.h"
#include "support/GameTest.h"

namespace {

constexpr Screen kScreen = Screen::Insects;

/// The insect game opened from the hub, played by tapping creatures where they are.
class InsectsTest : public GameTest {
protected:
    // The bottles' places are measured before the game is opened, while both still stand where the
    // scene put them. They must differ, or a check that the bottles have changed places would
    // prove nothing.
    void SetUp() override {
        GameTest::SetUp();
        game = &openHub();
        controller = game->gameControllers[screenIndex(kScreen)].as<GameControllerInsects>().get();
        ASSERT_NE(controller, nullptr);
        // Where the scene put the bottles: bottle 0 at home, bottle 1 waiting.
        homeX = x(0);
        waitingX = x(1);
        ASSERT_NE(homeX, waitingX);
        open();
    }

    void open() { game->selectGame(kScreen); }
    // Goes through the hub so the game is left and started afresh, which draws a new number and a
    // new wanted kind.
    void reopen() {
        game->selectGame(Screen::Hub);
        open();
    }

    /// A frame, noting every firework the generator lets off.
    void frame() {
        step();
        // A firework stays a child for many frames, so its handle key goes into a set and counts
        // once however often it is seen.
        for (std::size_t k = 0; k < generator().childCount(); ++k) {
            fireworks.insert(generator().child(k)->handleId().key());
        }
    }
    // Turns seconds into whole frames at 60 a second, rounding to the nearest: 1.6 s becomes 96
    // frames.
    void run(float seconds) {
        for (int n = static_cast<int>(std::lround(seconds * 60)); n > 0; --n) frame();
    }

    Object& generator() const { return controller->itemsGenerator->object(); }
    int number() const { return std::stoi(controller->target->text()); }
    int count() const { return std::stoi(controller->counter->text()); }
    /// The bottle that shows a wanted-kind picture, or -1.
    int bottleWithPicture() const {
        for (int b = 0; b < 2; ++b) {
            if (picture(b)) return b;
        }
        return -1;
    }
    // A destroyed picture can remain a child for a while, so those on their way out are skipped.
    // Null means the bottle has no living picture.
    Object* picture(int b) const {
        Transform& parent = *controller->parentTarget[b];
        for (std::size_t k = 0; k < parent.childCount(); ++k) {
            if (!parent.child(k)->object().isDestroying()) return &parent.child(k)->object();
        }
        return nullptr;
    }
    /// The wanted kind, read from the picture on the bottle.
    int wanted() const {
        // With no picture on either bottle, as between two wanted kinds, the answer is -1, and
        // callers must check it before using it as an index.
        const int b = bottleWithPicture();
        if (b < 0) return -1;
        for (int kind = 0; kind < 3; ++kind) {
            if (picture(b)->name() == controller->insectSprites[kind]->name()) return kind;
        }
        return -1;
    }
    // Gathers creatures from both parents. A caught one has moved under a bottle and so is no
    // longer among them, and one being destroyed is left out.
    std::vector<Insect*> freeCreatures() const {
        std::vector<Insect*> out;
        for (Transform* parent :
             {controller->insectsParent.get(), controller->spidersParent.get()}) {
            for (std::size_t k = 0; k < parent->childCount(); ++k) {
                Object& o = parent->child(k)->object();
                if (!o.isDestroying()) out.push_back(o.getComponent<Insect>());
            }
        }
        return out;
    }
    /// A free creature of that kind that a finger can hit now: on screen, a spider hanging still.
    Insect* tappable(int kind) const {
        for (Insect* c : freeCreatures()) {
            if (c->id != kind) continue;
            const Vec3 p = c->transform().position();
            if (std::abs(p.x) > 8.f || p.y > 4.5f) continue;
            // A spider being tweened is on its way up or down and could be gone from this spot by
            // the time the tap lands.
            if (kind == Insect::SPIDER && tween::isTweening(c->transform())) continue;
            // A ray of zero length tests a single point. The first hit must be this very creature,
            // because another one lying over it would take the tap instead.
            RaycastHit2D hit = Physics2D::raycast(Vec2(p), Vec2(0.f));
            if (hit.object.get() == &c->object()) return c;
        }
        return nullptr;
    }
    void tapOn(const Insect& c) { tap(Vec2(c.transform().position())); }
    /// Waits for a creature of the wanted kind and taps it; the caught creature.
    Insect* catchWanted() {
        // Waits at most 3600 frames, which is one minute of play, so a creature that never comes
        // ends in a failure and null, not an endless loop.
        for (int n = 0; n < 60 * 60; ++n) {
            // While no kind is wanted, wanted() is -1 and nothing is looked for; the wait goes on.
            if (Insect* c = wanted() >= 0 ? tappable(wanted()) : nullptr) {
                tapOn(*c);
                return c;
            }
            frame();
        }
        ADD_FAILURE() << "no creature of the wanted kind came";
        return nullptr;
    }
    /// Catches until the bottle in use is full.
    void fillBottle() {
        // The number is read once, before the first catch, because the texts change when the
        // bottle fills. The bottle is taken to be empty at the start: one already holding a
        // creature would be given one too many.
        const int n = number();
        for (int k = 0; k < n; ++k) catchWanted();
    }
    /// Opens the game again until the wanted kind is one of these.
    void reopenUntilWanted(std::set<int> kinds) {
        while (!kinds.count(wanted())) reopen();
    }
    float x(int b) const { return controller->bottleParent[b]->position().x; }
    /// A creature of that kind that stays where it is put, under the other free insects.
    Insect* hover(int kind, Vec3 at) {
        // Instantiated straight from the game's own prefab and not by its generator, so the test
        // decides the kind and the place.
        Object* o =
            Object::instantiate(*controller->insects[kind], &controller->insectsParent->object());
        o->transform().setPosition(at);
        return o->getComponent<Insect>();
    }
    /// One-shot sound objects at the scene root (the fireworks' burst sounds among them).
    int soundObjectsAtRoot() const {
        Scene& scene = *controller->object().scene();
        int n = 0;
        for (std::size_t k = 0; k < scene.rootCount(); ++k) {
            Object& o = *scene.root(k);
            if (!o.isDestroying() && o.getComponent<AutoDestroyAudioObject>()) ++n;
        }
        return n;
    }
    /// Fills bottles until the next one to come in asks for `needed`, and catches a creature of
    /// the last caught kind in the moment after that bottle came in (before a new wanted kind is
    /// drawn). The bottle that left, or -1.
    int catchAsTheNextBottleArrives(int needed) {
        // The bottle without a picture stands at the waiting place, so its position is where the
        // outgoing bottle will end up.
        const float waiting = x(1 - bottleWithPicture());
        for (int round = 0; round < 20; ++round) {
            const int from = bottleWithPicture();
            int kind = -1;
            // Catches what is still missing, not the full number, and remembers the last kind
            // caught. That kind stays the wanted one until the next is drawn.
            for (int n = number() - count(); n > 0; --n) kind = catchWanted()->id;
            while (x(from) != waiting) frame();
            // The outgoing bottle has just reached the waiting place, and the number already
            // belongs to the one that came in.
            if (number() == needed) {
                Insect* creature = hover(kind, {5.f, 3.f, 0.f});
                step();
                tapOn(*creature);
                // The catch must land in the bottle that arrived, which is the other one: with 0
                // gone out, the parent is bottle 1.
                EXPECT_EQ(creature->transform().parent(), controller->bottle[1 - from].get());
                return from;
            }
            // The bottle that came in asks for another number, so the swap gets a second to settle
            // before the next round fills it.
            run(1.f);
        }
        ADD_FAILURE() << "no bottle asked for " << needed;
        return -1;
    }
    /// Every wanted-kind picture sits where it belongs on its bottle.
    void expectPicturesInPlace() {
        // The distance from a bottle at home to its picture's place. A picture must keep this
        // distance from its bottle wherever the bottle is, so one that stays behind or runs ahead
        // during a slide is caught.
        const float offset = controller->targetPos->position().x - homeX;
        for (int b = 0; b < 2; ++b) {
            if (Object* p = picture(b)) {
                ASSERT_NEAR(p->transform().position().x - x(b), offset, 1e-4f)
                    << "bottle " << b << " at " << x(b);
            }
        }
    }
    void tapExit() { tap(Vec2(controller->exitBtn->transform().position())); }

    Game* game = nullptr;
    GameControllerInsects* controller = nullptr;
    float homeX = 0.f;
    float waitingX = 0.f;
    // Keys of the fireworks seen so far. The set keeps growing through a test, so tests compare
    // its size before and after, or clear it first.
    std::set<std::uint64_t> fireworks;
};

TEST_F(InsectsTest, FirstBottleAsksOneToFourAndEveryLaterOneOneOrTwo) {
    std::set<int> first;
    for (int round = 0; round < 40; ++round) {
        first.insert(number());
        EXPECT_EQ(count(), 0);
        reopen();
    }
    // Equality checks both ways: nothing outside one to four came up, and each of the four did
    // within the 40 openings.
    EXPECT_EQ(first, (std::set<int>{1, 2, 3, 4}));

    std::set<int> later;
    for (int b = 0; b < 6; ++b) {
        fillBottle();
        EXPECT_EQ(count(), 0) << "the counter shows 0 as soon as the bottle is full";
        // Gives the swap time to finish, so the number read next is that of the new bottle.
        run(1.6f);
        later.insert(number());
    }
    EXPECT_EQ(later, (std::set<int>{1, 2}));
}

TEST_F(InsectsTest, CreaturesFollowTheWantedKind) {
    std::multiset<int> rounds;
    // Reopens until there have been at least two rounds wanting kind 0 and three wanting one of
    // the others, so both rules below are put to the test however the draws fall.
    while (rounds.count(0) < 2 || rounds.count(1) + rounds.count(2) < 3) {
        const int want = wanted();
        rounds.insert(want);
        ASSERT_EQ(freeCreatures().size(), 1u) << "the first creature comes at once";
        std::set<std::uint64_t> seen;
        int spawned = 0;
        // Seven seconds hold the creature that comes at once and those at 2, 4 and 6 s, which
        // makes four. The end falls midway between two arrivals, so a frame more or less does not
        // matter.
        for (int n = 0; n < 7 * 60; ++n) {
            for (Insect* c : freeCreatures()) {
                // A creature already seen is skipped, so its kind is checked and it is counted
                // just once.
                if (!seen.insert(c->object().handleId().key()).second) continue;
                ++spawned;
                if (want == 0) {
                    EXPECT_NE(c->id, Insect::SPIDER);
                } else {
                    EXPECT_NE(c->id, 0) << "with fewer than five spiders hanging";
                }
            }
            frame();
        }
        EXPECT_EQ(spawned, 4) << "one every 2 s";
        reopen();
    }
}

TEST_F(InsectsTest, NoMoreThanFiveSpidersHang) {
    // With kind 0 wanted no spiders are drawn, and the limit would never be reached.
    reopenUntilWanted({1, 2});
    Transform& spiders = *controller->spidersParent;
    for (std::size_t k = 0; k < spiders.childCount(); ++k)
        Object::destroy(&spiders.child(k)->object());
    for (int k = 0; k < 5; ++k) {
        // Spiders that never move hang until the game ends.
        Object::instantiate(*controller->insects[Insect::SPIDER], &spiders.object());
    }
    // Lets the destroyed spiders go before the children are counted, leaving the five placed here.
    step();
    std::set<std::uint64_t> insects;
    for (int n = 0; n < 20 * 60; ++n) {
        frame();
        ASSERT_EQ(spiders.childCount(), 5u);
        for (Insect* c : freeCreatures()) {
            // The five placed spiders do not move, so this flag picks out the creatures the
            // generator made. Their keys are kept, so an insect that has since flown off still
            // counts.
            if (c->move) insects.insert(c->object().handleId().key());
        }
    }
    EXPECT_EQ(insects.size(), 10u) << "a drawn spider becomes an insect";
}

TEST_F(InsectsTest, EveryThirdFullBottleCelebratesWithSixFireworks) {
    for (int b = 1; b <= 6; ++b) {
        // The set holds the fireworks of earlier bottles too, so this bottle's share is the
        // difference.
        const std::size_t before = fireworks.size();
        fillBottle();
        const bool third = b % 3 == 0;
        EXPECT_EQ(controller->celebration->isPlaying(), third) << "bottle " << b;
        // Six seconds leave room for the whole celebration, so its fireworks are counted for the
        // bottle that caused them.
        run(6.f);
        EXPECT_EQ(fireworks.size() - before, third ? 6u : 0u) << "bottle " << b;
    }
}

TEST_F(InsectsTest, AFireworkBurstGoesOnceItsSparksHave) {
    for (int b = 1; b <= 3; ++b) fillBottle();
    run(1.f);
    ASSERT_GT(generator().childCount(), 0u);
    const Scene& scene = *controller->object().scene();
    // A burst shows up as a particle system at the scene root. Taking the count before and after
    // leaves out any that were already there.
    auto bursts = [&scene] {
        std::size_t n = 0;
        for (std::size_t i = 0; i < scene.rootCount(); ++i)
            n += scene.root(i)->getComponent<ParticleSystem>() ? 1 : 0;
        return n;
    };
    const std::size_t before = bursts();
    // Sets the burst off by hand, so the frame in which it must appear is known.
    generator().child(0)->getComponent<Firework>()->burst();
    frame();
    EXPECT_EQ(bursts(), before + 1);
    run(3.f);
    EXPECT_EQ(bursts(), before);
}

TEST_F(InsectsTest, TappingPulsesEveryCreatureButCatchesOnlyTheWantedKind) {
    Insect* other = nullptr;
    while (!other) {
        for (int kind = 0; kind < 3 && !other; ++kind) {
            // Looks for a creature of any kind but the wanted one, and lets frames pass until one
            // can be hit.
            if (kind != wanted()) other = tappable(kind);
        }
        if (!other) frame();
    }
    const Vec3 scale = other->transform().localScale();
    Transform* parent = other->transform().parent();
    tapOn(*other);
    EXPECT_TRUE(controller->noClip->isPlaying());
    EXPECT_GT(other->transform().localScale().x, scale.x) << "the pulse";
    EXPECT_EQ(other->transform().parent(), parent);
    EXPECT_EQ(count(), 0);
    run(0.5f);
    EXPECT_NEAR(other->transform().localScale().x, scale.x, 1e-4f);

    // Both are read before the catch, because a catch that fills the bottle changes what the texts
    // show.
    const int b = bottleWithPicture();
    const int needed = number();
    Insect* caught = catchWanted();
    ASSERT_NE(caught, nullptr);
    EXPECT_EQ(caught->transform().parent(), controller->bottle[b].get());
    EXPECT_FALSE(caught->move);
    EXPECT_FALSE(caught->getComponent<Collider2D>()->enabled());
    // If one creature was asked for, this catch filled the bottle and the counter is back at 0;
    // otherwise it shows 1.
    EXPECT_EQ(count(), needed == 1 ? 0 : 1);
}

TEST_F(InsectsTest, CaughtSpiderStaysInTheBottleWithoutItsThread) {
    reopenUntilWanted({Insect::SPIDER});
    // At least two must be asked for. With one, the catch would fill the bottle, which would then
    // leave and be emptied, taking the spider with it. Reopening draws the number and the kind
    // anew, so both have to be looked at again.
    while (number() < 2) {
        reopen();
        reopenUntilWanted({Insect::SPIDER});
    }
    Insect* spider = catchWanted();
    ASSERT_NE(spider, nullptr);
    // The reference turns empty if the object is destroyed, so the check after ten seconds comes
    // before the plain pointer is used again.
    Ref<Object> ref = &spider->object();
    run(10.f);
    ASSERT_TRUE(ref);
    EXPECT_EQ(spider->transform().parent(), controller->bottle[0].get());
    EXPECT_FLOAT_EQ(spider->transform().localPosition().y, -0.3f);
    EXPECT_FLOAT_EQ(spider->transform().localScale().x, 0.6f);
    EXPECT_FALSE(spider->object().child(0)->activeSelf());
}

TEST_F(InsectsTest, TouchesAreIgnoredWhileTheBottlesChange) {
    fillBottle();
    // One that hovers at a known place, whatever else is on screen now.
    Insect* creature = hover(wanted(), {5.f, 3.f, 0.f});
    run(0.3f);
    // Proves that a tap at this spot does hit the creature, so that the lack of any response below
    // comes from the game and not from a miss.
    ASSERT_EQ(tappable(creature->id), creature);
    const Vec3 scale = creature->transform().localScale();
    tapOn(*creature);
    EXPECT_FALSE(controller->noClip->isPlaying());
    EXPECT_EQ(creature->transform().localScale(), scale);
    EXPECT_EQ(count(), 0);

    // With the 0.3 s above, this makes 1.8 s since the bottle filled, enough for the bottles to
    // have changed places.
    run(1.5f);
    EXPECT_FLOAT_EQ(x(1), homeX);
    EXPECT_FLOAT_EQ(x(0), waitingX);
    EXPECT_EQ(bottleWithPicture(), 1);
    EXPECT_EQ(controller->bottle[0]->childCount(), 0u);
    Insect* next = catchWanted();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->transform().parent(), controller->bottle[1].get());
}

TEST_F(InsectsTest, ExitAndInitStartWithBottleZeroOnScreen) {
    for (float after : {0.7f, 2.f}) {  // while the bottles slide, and with bottle 1 in use
        fillBottle();
        run(after);
        reopen();
        // Two more seconds give a swap left over from before the exit time to move the bottles or
        // bring in a picture, which the checks below would then see.
        run(2.f);
        EXPECT_FLOAT_EQ(x(0), homeX) << after;
        EXPECT_FLOAT_EQ(x(1), waitingX) << after;
        EXPECT_EQ(bottleWithPicture(), 0) << after;
        EXPECT_EQ(picture(1), nullptr) << after;
        EXPECT_EQ(controller->bottle[0]->childCount() + controller->bottle[1]->childCount(), 0u)
            << after;
        EXPECT_EQ(count(), 0);
    }
}

TEST_F(InsectsTest, PulsesNeverAddUpAndACaughtCreatureGoesInAtItsRestingSize) {
    const int want = wanted();
    // Any kind but the wanted one: 1 if 0 is wanted, otherwise 0.
    const int other = want == 0 ? 1 : 0;
    const Vec3 rest = controller->insects[other]->transform().localScale();
    Insect* creature = hover(other, {5.5f, -3.5f, 0.f});
    Transform& t = creature->transform();
    // The position is copied once, so all the taps go to the same point.
    const Vec2 at(t.position());
    step();
    ASSERT_EQ(Physics2D::raycast(at, Vec2(0.f)).object.get(), &creature->object());

    const int needed = number();
    float largest = 0;
    for (int n = 0; n < 60; ++n) {  // about 0.12 s apart, each tap in the pulse of the last
        touchDown(at);
        step();
        touchUp(at);
        for (int f = 0; f < 6; ++f) {
            step();
            largest = std::max(largest, t.localScale().x);
        }
    }
    // One pulse adds at most 0.1 to the scale. If a tap started its pulse from an already swollen
    // size, sixty taps would climb well past that.
    EXPECT_LE(largest, rest.x + 0.1f + 1e-4f);
    run(0.5f);
    EXPECT_NEAR(t.localScale().x, rest.x, 1e-4f);
    EXPECT_EQ(t.parent(), controller->insectsParent.get()) << "another kind changes nothing";
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(number(), needed);
    EXPECT_EQ(wanted(), want);

    // The wanted kind, pulsed by the tap that catches it, stops pulsing in the bottle.
    reopenUntilWanted({0, 1});
    const Vec3 wantedRest = controller->insects[wanted()]->transform().localScale();
    Insect* caught = hover(wanted(), {5.5f, -3.5f, 0.f});
    step();
    tapOn(*caught);
    ASSERT_EQ(caught->transform().parent(), controller->bottle[0].get());
    // Checked right after the catching tap and again half a second later: first that the pulse
    // left no extra size, then that none is still running to change it.
    EXPECT_EQ(caught->transform().localScale(), wantedRest);
    run(0.5f);
    EXPECT_EQ(caught->transform().localScale(), wantedRest);
}

TEST_F(InsectsTest, ACatchThatFillsTheArrivingBottleWaitsForTheSwapUnderWay) {
    const float waiting = x(1);
    // The arriving bottle asks for one, so this single catch fills it while the swap that brought
    // it in is still under way.
    const int from = catchAsTheNextBottleArrives(1);
    ASSERT_GE(from, 0);
    EXPECT_EQ(count(), 0);

    // The swap under way ends, then the bottle just filled leaves in its turn.
    for (int n = 0; n < 4 * 60; ++n) {
        frame();
        expectPicturesInPlace();
    }
    EXPECT_FLOAT_EQ(x(from), 0.f);
    EXPECT_FLOAT_EQ(x(1 - from), waiting);
    // Two swaps have taken place, so the bottle that first left is in use again and the one filled
    // on arrival is waiting, emptied.
    EXPECT_EQ(bottleWithPicture(), from);
    EXPECT_EQ(controller->bottle[1 - from]->childCount(), 0u);

    // One creature every 2 s, from one generator.
    std::set<std::uint64_t> seen;
    // Creatures already there are entered first, so those that arrive from now on are the ones
    // counted.
    for (Insect* c : freeCreatures()) seen.insert(c->object().handleId().key());
    int spawned = 0;
    for (int n = 0; n < 8 * 60; ++n) {
        frame();
        for (Insect* c : freeCreatures())
            spawned += seen.insert(c->object().handleId().key()).second;
    }
    EXPECT_EQ(spawned, 4);
}

TEST_F(InsectsTest, ACatchAsTheBottleArrivesCountsAndItsPictureComesInWithIt) {
    // With two asked for, the early catch leaves the bottle one short, so it stays in use and the
    // count must still be 1 once its picture has come in.
    const int from = catchAsTheNextBottleArrives(2);
    ASSERT_GE(from, 0);
    EXPECT_EQ(count(), 1);
    for (int n = 0; n < 60; ++n) {
        frame();
        expectPicturesInPlace();
    }
    EXPECT_EQ(bottleWithPicture(), 1 - from);
    EXPECT_EQ(count(), 1);
}

TEST_F(InsectsTest, LeavingMidCelebrationEndsItAndComingBackResumesNothing) {
    for (int b = 0; b < 3; ++b) {
        fillBottle();
        // The first two swaps are given time to finish. After the third bottle there is no wait,
        // so the game is left while the celebration is still running.
        if (b < 2) run(1.6f);
    }
    ASSERT_TRUE(controller->celebration->isPlaying());
    while (generator().childCount() < 2) frame();
    ASSERT_GT(soundObjectsAtRoot(), 0) << "each rocket in the air holds its burst sound";

    tapExit();
    ASSERT_FALSE(controller->object().activeSelf());
    // These checks come straight after the exit, with no frames added, so rockets, sounds and
    // particles must be gone at once and not fade out later.
    EXPECT_EQ(generator().childCount(), 0u);
    EXPECT_EQ(soundObjectsAtRoot(), 0);
    EXPECT_EQ(controller->celebration->particleCount(), 0u);
    EXPECT_FALSE(controller->celebration->isPlaying());

    step(60);  // the hub
    EXPECT_EQ(soundObjectsAtRoot(), 0);
    open();
    // Forgets the fireworks seen before the exit, so that one found after coming back can only be
    // a leftover of the celebration.
    fireworks.clear();
    // Watches for six seconds, the span in which a full celebration lets off its six fireworks, so
    // a delayed one that survived the exit would appear in it.
    for (int n = 0; n < 6 * 60; ++n) {
        frame();
        ASSERT_EQ(soundObjectsAtRoot(), 0) << "frame " << n;
        ASSERT_EQ(controller->celebration->particleCount(), 0u) << "frame " << n;
    }
    EXPECT_TRUE(fireworks.empty());
}

}  // namespace
