// The hamster game as a child plays it: pieces lifted from their places and dropped on mouths,
// at points read from the scene.
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "games/hamster/Food.h"
#include "games/hamster/GameControllerHamster.h"
#include "games/hamster/Hamster.h"
#include "kit/ItemsGenerator.h"
#include "kit/View.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleSystem.h"
#include "support/GameTest.h"
#include "support/RunBramblecove.h"

namespace {

constexpr Screen kScreen = Screen::Hamster;

class HamsterTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Random::seed(3);
        loadPlayScene();
        game = Object::find("Game")->getComponent<Game>();
        controller = game->gameControllers[screenIndex(kScreen)].as<GameControllerHamster>().get();
        ASSERT_NE(controller, nullptr);
        game->selectGame(kScreen);
        step();
    }
    void reopen() {
        game->selectGame(Screen::Hub);
        step();
        game->selectGame(kScreen);
    }
    /// Opens the game again until the group coming in has `n` hamsters.
    void reopenUntilGroupOf(int n) {
        while (controller->numberOfHamsters != n) reopen();
    }
    void waitReady() {
        for (int k = 0; k < 60 * 10 && !controller->isReady; ++k) step();
        ASSERT_TRUE(controller->isReady);
        step();
    }
    Food* piece(std::size_t i) const { return controller->foodAt(i); }
    Vec2 at(const Food& f) const { return Vec2(f.transform().position()); }
    Vec2 mouthOf(std::size_t h) const { return Vec2(controller->mouth[h]->transform().position()); }
    Hamster* hamster(std::size_t h) const {
        Object* o = controller->hamsterAt(h);
        return o ? o->getComponent<Hamster>() : nullptr;
    }
    /// Lifts whatever is at `from` and carries it to `to` over a few frames, then lets go there.
    void drag(Vec2 from, Vec2 to, int finger = 0) {
        touchDown(from, finger);
        step();
        for (int k = 1; k <= 4; ++k) {
            touchMove(from + (to - from) * (float(k) / 4.f), finger);
            step();
        }
        touchUp(to, finger);
        step();
    }
    /// Feeds hamster h with the piece at place p.
    void feed(std::size_t p, std::size_t h) { drag(at(*piece(p)), mouthOf(h)); }
    /// Feeds the whole group standing now; returns its size.
    int feedGroup() {
        waitReady();
        const int n = controller->numberOfHamsters;
        for (int h = 0; h < n; ++h) {
            // The place under a hamster may still wait for its refill: take any piece there is.
            std::size_t p = 0;
            for (int k = 0; k < 60 * 5; ++k) {
                for (p = 0; p < 3 && !(piece(p) && !piece(p)->disappeared()); ++p) {
                }
                if (p < 3) break;
                step();
            }
            feed(p, std::size_t(h));
            EXPECT_TRUE(hamster(std::size_t(h))->isOnAnimation) << "hamster " << h;
            advance(0.4f);  // the eaten piece is gone
        }
        return n;
    }
    /// Seconds until `done` holds, frame by frame (at most `limit`).
    template <class F>
    double timeUntil(F done, double limit = 20) {
        const double start = Time::time();
        while (!done() && Time::time() - start < limit) step();
        return Time::time() - start;
    }

    Game* game = nullptr;
    GameControllerHamster* controller = nullptr;
};

TEST_F(HamsterTest, HamstersStandAtTheirGroupsPlaces) {
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        reopenUntilGroupOf(n);
        waitReady();
        advance(0.1f);
        ASSERT_EQ(controller->hamsterParent->childCount(), std::size_t(n));
        for (int i = 0; i < n; ++i) {
            float expected = 0.f;
            if (n == 2) expected = controller->positions2[i]->position().x;
            if (n == 3) expected = controller->positions[i]->position().x;
            EXPECT_NEAR(controller->hamsterAt(i)->transform().position().x, expected, 1e-4f);
        }
    }
}

TEST_F(HamsterTest, EmptyPlacesGetThreeDifferentPicturesAndARefillDiffersFromBothNeighbours) {
    for (int round = 0; round < 10; ++round) {
        reopen();
        std::set<int> shown;
        for (std::size_t i = 0; i < 3; ++i) shown.insert(piece(i)->idSprite);
        EXPECT_EQ(shown.size(), 3u);
    }
    for (int round = 0; round < 30; ++round) {
        const std::size_t place = std::size_t(round % 3);
        Object::destroy(&piece(place)->object());
        step();
        controller->generateFood();
        const int fresh = piece(place)->idSprite;
        for (std::size_t k = 0; k < 3; ++k) {
            if (k == place) continue;
            EXPECT_NE(fresh, piece(k)->idSprite) << "round " << round;
        }
    }
}

TEST_F(HamsterTest, APieceDroppedOnAHungryMouthIsEatenAndItsPlaceRefilled) {
    waitReady();
    Food* first = piece(0);
    const Ref<Object> eaten(&first->object());
    feed(0, 0);
    EXPECT_TRUE(hamster(0)->isOnAnimation);
    advance(0.5f);
    EXPECT_FALSE(eaten);
    EXPECT_EQ(controller->counterHamsters, 0);
    const double refill = timeUntil([&] { return piece(0) != nullptr; });
    EXPECT_LT(refill, 3.0);
    EXPECT_EQ(controller->counterHamsters, 1);
    advance(1.6f);
    EXPECT_LE(controller->hamsterAt(0)->transform().position().x, -14.9f);
}

TEST_F(HamsterTest, PiecesThatAreNotEatenFadeAfterThreeSeconds) {
    struct Case {
        const char* name;
        bool ready;
        bool onFedMouth;
    };
    for (const Case c :
         {Case{"before the group has arrived", false, false},
          Case{"on a mouth before the group has arrived", false, true},
          Case{"on a hamster that has eaten", true, true}, Case{"on the grass", true, false}}) {
        SCOPED_TRACE(c.name);
        reopen();
        if (c.ready) {
            waitReady();
            feed(1, 0);
        } else {
            advance(0.2f);  // the first hamster is running in
        }
        Food* p = piece(0);
        const Ref<Object> dropped(&p->object());
        const int held = controller->foodActive();
        const Vec2 target = c.onFedMouth ? mouthOf(0) : at(*p) + Vec2(1.5f, 0.5f);
        drag(at(*p), target);
        // Before the group is in, letting go is not reported.
        EXPECT_EQ(controller->foodActive(), c.ready ? held : held + 1);
        advance(Food::DISAPPEAR_SECS - 0.2f);
        EXPECT_FALSE(p->disappeared());
        advance(0.3f);
        EXPECT_TRUE(p->disappeared());
        advance(1.3f);
        EXPECT_FALSE(dropped);
        EXPECT_NE(piece(0), nullptr);
    }
}

TEST_F(HamsterTest, APieceFlungHardFliesOnButStaysOnScreen) {
    waitReady();
    // From the leftmost place steeply up, let go between two hamsters' places.
    Food* p = piece(0);
    const Vec2 from = at(*p);
    touchDown(from);
    step();
    for (int k = 1; k <= 3; ++k) {
        touchMove(from + Vec2(0.3f, 1.2f) * float(k));
        step();
    }
    touchUp(from + Vec2(0.9f, 3.6f));
    step();
    tap({8.f, 3.5f});  // calls off its fade: it must stay where a finger can reach it
    step();
    float highest = at(*p).y;
    for (int k = 0; k < 60 * 4; ++k) {
        step();
        highest = std::max(highest, at(*p).y);
    }
    EXPECT_GT(highest, 4.f);  // it flew on
    EXPECT_LT(std::abs(at(*p).x), 9.f);
    EXPECT_GT(at(*p).y, -3.85f);
    EXPECT_LT(at(*p).y, 0.f);  // and came down on the board
}

// Carried past a wall, into the ground or up out of sight, and tapped after as a child does
// (which calls off a fade): a piece stays where a finger can reach it, or goes and its place
// fills again. Round after round the child still has three pieces.
TEST_F(HamsterTest, FoodCarriedOffAnyEdgeStaysOnTheStageOrIsReplaced) {
    const float halfWidth = kit::view::kWidth / 2.f;
    const auto reachable = [&](const Food& f) {
        const Vec2 p = at(f);
        return std::abs(p.x) < halfWidth && std::abs(p.y) < kit::view::kSafeHalfHeight;
    };
    const Vec2 sky{0.f, 3.f};
    struct Edge {
        const char* name;
        Vec2 to;
    };
    const Edge edges[] = {{"past the right wall", {13.f, 1.f}},
                          {"past the left wall", {-13.f, 1.f}},
                          {"into the ground", {0.f, -8.f}},
                          {"under a corner", {11.f, -7.f}},
                          {"up out of sight", {-3.f, 10.f}}};
    waitReady();
    for (int round = 0; round < 2; ++round) {
        for (const Edge& edge : edges) {
            SCOPED_TRACE(edge.name);
            for (std::size_t p = 0; p < 3; ++p) {
                timeUntil([&] { return piece(p) && !piece(p)->disappeared(); }, 5);
                ASSERT_NE(piece(p), nullptr) << "place " << p << " never filled again";
                Food& held = *piece(p);
                touchDown(at(held));
                step();
                touchMove(edge.to);
                step(3);  // the body follows at the next physics step
                // Held against the wall or on the board, not carried through it.
                EXPECT_LT(std::abs(at(held).x), halfWidth) << "place " << p;
                EXPECT_GT(at(held).y, -kit::view::kSafeHalfHeight) << "place " << p;
                touchUp(edge.to);
                advance(0.5f);
                tap(sky);
            }
            advance(2.f);
            for (std::size_t p = 0; p < 3; ++p) {
                const Food* f = piece(p);
                if (!f || f->disappeared()) continue;
                EXPECT_TRUE(reachable(*f))
                    << "place " << p << " at " << at(*f).x << ", " << at(*f).y;
            }
        }
    }
    // However it got there: a piece out of the stage goes even with taps after.
    Food* pushed = piece(1);
    const Ref<Object> out(&pushed->object());
    pushed->transform().setPosition({0.f, -6.f, 0.f});
    step();
    tap(sky);
    advance(0.5f);
    EXPECT_FALSE(out);

    advance(Food::DISAPPEAR_SECS + 2.f);
    for (std::size_t p = 0; p < 3; ++p) {
        ASSERT_NE(piece(p), nullptr) << "place " << p;
        EXPECT_TRUE(reachable(*piece(p))) << "place " << p;
    }
}

// What a child hears as a piece is taken and let go: a sound on that very frame, the right clip,
// and one with its samples (a clip that never loaded plays silence). Before the group has
// arrived, letting go makes no sound.
TEST_F(HamsterTest, TakingAndLettingGoOfAPieceSoundOnThatFrame) {
    struct Case {
        const char* name;
        bool ready;
        bool onMouth;
    };
    for (const Case c : {Case{"on the grass", true, false}, Case{"on a hungry mouth", true, true},
                         Case{"before the group has arrived", false, false}}) {
        SCOPED_TRACE(c.name);
        reopen();
        if (c.ready) waitReady();
        Food& p = *piece(0);
        const AudioSource& source = *p.getComponent<AudioSource>();
        const auto heard = [&](const std::shared_ptr<AudioClip>& clip, const char* what) {
            ASSERT_NE(clip, nullptr) << what;
            EXPECT_TRUE(source.isPlaying()) << what;
            EXPECT_EQ(source.clip(), clip) << what;
            EXPECT_TRUE(clip->isLoaded()) << what;
            EXPECT_GT(clip->frames(), 0) << what;
        };
        const Vec2 to = c.onMouth ? mouthOf(0) : at(p) + Vec2(1.5f, 0.5f);
        touchDown(at(p));
        step();
        heard(p.audioClipTake, "take");
        touchMove(to);
        step(3);
        touchUp(to);
        step();
        if (c.ready) {
            heard(p.audioClipDrop, "drop");
            EXPECT_NE(p.audioClipDrop, p.audioClipTake);
        } else {
            EXPECT_NE(source.clip(), p.audioClipDrop);
        }
    }
}

TEST_F(HamsterTest, ANewTouchAnywhereCallsOffAFadeButAFadingPieceIgnoresTouches) {
    waitReady();
    Food* p = piece(0);
    drag(at(*p), at(*p) + Vec2(1.5f, 0.f));
    advance(1.f);
    tap({6.f, 3.f});  // nowhere near it
    advance(Food::DISAPPEAR_SECS + 1.f);
    EXPECT_FALSE(p->disappeared());

    drag(at(*p), at(*p) + Vec2(0.f, 0.5f));
    advance(Food::DISAPPEAR_SECS + 0.1f);
    ASSERT_TRUE(p->disappeared());
    const Ref<Object> fading(&p->object());
    const Vec2 where = at(*p);
    touchDown(where);
    step();
    EXPECT_FALSE(p->isTouch());
    touchUp(where);
    advance(1.2f);
    EXPECT_FALSE(fading);
}

TEST_F(HamsterTest, ASecondFingerNeitherTakesNorFeedsAPieceHeldByTheFirst) {
    waitReady();
    Food* p = piece(0);
    const Vec2 start = at(*p);
    touchDown(start, 0);
    step();
    touchMove(start + Vec2(0.f, 1.f), 0);
    step();
    ASSERT_TRUE(p->isTouch());
    // The second finger lands on the piece, then lifts over a hungry mouth.
    touchDown(at(*p), 1);
    step();
    touchMove(mouthOf(0), 1);
    step();
    touchUp(mouthOf(0), 1);
    step();
    EXPECT_TRUE(p->isTouch());
    EXPECT_FALSE(hamster(0)->isOnAnimation);
    EXPECT_EQ(controller->foodActive(), 1);
    touchMove(mouthOf(0), 0);
    step();
    touchUp(mouthOf(0), 0);
    step();
    EXPECT_TRUE(hamster(0)->isOnAnimation);
    EXPECT_EQ(controller->foodActive(), 0);
}

TEST_F(HamsterTest, TenFedHamstersAreCelebratedAndTheNextGroupWaitsForIt) {
    int total = 0;
    bool celebrated = false;
    while (!celebrated) {
        const Ref<Object> first(controller->hamsterAt(0));
        total += feedGroup();
        // From the last hamster running off to the next group's first running in.
        timeUntil([&] { return controller->counterHamsters == controller->numberOfHamsters; });
        celebrated = false;
        const double gap = timeUntil([&] {
            celebrated = celebrated || controller->celebration->isPlaying();
            return !first;
        });
        if (total >= 10) {
            EXPECT_TRUE(celebrated) << "total " << total;
            EXPECT_NEAR(gap, 4.5, 0.05);
            EXPECT_EQ(controller->counterTotalHamsters, 0);
        } else {
            EXPECT_FALSE(celebrated) << "total " << total;
            EXPECT_NEAR(gap, 1.5, 0.05);
            EXPECT_EQ(controller->counterTotalHamsters, total);
        }
    }
    EXPECT_GE(total, 10);
}

TEST_F(HamsterTest, LeavingDuringTheCelebrationTakesEverythingAwayAndNoEndIsReported) {
    int ends = 0;
    controller->itemsGenerator->onCompleteCallback([&] { ++ends; });
    while (!controller->celebration->isPlaying()) {
        const Ref<Object> first(controller->hamsterAt(0));
        feedGroup();
        timeUntil([&] { return !first || controller->celebration->isPlaying(); });
    }
    Transform& fireworks = controller->itemsGenerator->transform();
    timeUntil([&] { return fireworks.childCount() > 0; }, 2);
    ASSERT_GT(fireworks.childCount(), 0u);
    game->selectGame(Screen::Hub);
    step();
    EXPECT_EQ(fireworks.childCount(), 0u);
    EXPECT_EQ(controller->hamsterParent->childCount(), 0u);
    EXPECT_EQ(controller->migajasParent->childCount(), 0u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(controller->positions[i]->childCount(), 0u);
    advance(6.f);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(fireworks.childCount(), 0u);

    // Back again: a fresh game.
    game->selectGame(kScreen);
    step();
    EXPECT_EQ(controller->counterTotalHamsters, 0);
    EXPECT_FALSE(controller->celebration->object().activeSelf());
    feedGroup();
}

// The executable, fed by a replay: the three pieces carried onto three standing hamsters.
TEST(HamsterRun, AReplayFeedsEveryHamsterOfTheFirstGroup) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("bc_hamster_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const RunOutcome run =
        runBramblecove({"--headless", "--skip-intro", "--seed", "2", "--screen", "2", "--seconds",
                        "7", "--input", BC_TEST_REPLAY, "--dump-scene", "scene.json"},
                       dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto dump = nlohmann::json::parse(std::ifstream(dir / "scene.json"));
    fs::remove_all(dir);
    int fed = 0, onStage = 0;
    for (const auto& o : dump["objects"]) {
        if (o["path"].get<std::string>().rfind("Game/Hamster/Hamsters/", 0) != 0) continue;
        if (!o.contains("state") || !o["state"].contains("Hamster")) continue;
        ++onStage;
        if (o["state"]["Hamster"]["isOnAnimation"].get<bool>()) ++fed;
    }
    EXPECT_EQ(onStage, 3);
    EXPECT_EQ(fed, 3);
}

}  // namespace

namespace {

// A child who drags anything anywhere, with one or two hands, and leaves and comes back at any
// moment: the game never holds more than one piece per place or more than a group of hamsters.
TEST_F(HamsterTest, AChildDraggingAtRandomAndLeavingAtAnyMomentNeverBreaksTheGame) {
    Random::seed(11);
    const auto somewhere = [] {
        return Vec2(Random::range(-8.5f, 8.5f), Random::range(-3.8f, 3.8f));
    };
    for (int round = 0; round < 150; ++round) {
        const int what = Random::range(0, 10);
        if (what == 0) {
            game->selectGame(Screen::Hub);
            advance(Random::range(0.f, 0.5f));
            game->selectGame(kScreen);
        } else if (what < 4) {
            // Straight for a mouth, or a piece thrown up.
            Food* p = piece(std::size_t(Random::range(0, 3)));
            if (p && !controller->mouth.empty() && controller->mouth[0])
                drag(at(*p), what == 1 ? at(*p) + Vec2(0.f, 3.f) : mouthOf(0));
        } else if (what < 6) {
            touchDown(somewhere(), 1);
            step();
            drag(somewhere(), somewhere());
            touchUp(somewhere(), 1);
        } else {
            drag(somewhere(), somewhere());
        }
        advance(Random::range(0.f, 1.5f));
        ASSERT_LE(controller->hamsterParent->childCount(), 3u) << "round " << round;
        for (std::size_t i = 0; i < 3; ++i) {
            std::size_t live = 0;
            for (std::size_t k = 0; k < controller->positions[i]->childCount(); ++k)
                live += !controller->positions[i]->child(k)->object().isDestroying();
            ASSERT_LE(live, 1u) << "place " << i << ", round " << round;
        }
    }
    // Whatever happened, a new group can still be fed.
    game->selectGame(Screen::Hub);
    step();
    game->selectGame(kScreen);
    feedGroup();
}

}  // namespace
