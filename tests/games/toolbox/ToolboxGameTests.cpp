#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/Game.h"
#include "games/toolbox/GameControllerToolBox.h"
#include "input/PressFeedback.h"
#include "platform/android/FakeAndroidBridge.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Platform.h"
#include "platform/tween/Tween.h"
#include "support/GameTest.h"

namespace {

constexpr Screen kScreen = Screen::Toolbox;

/// The nail game opened from the hub, played by tapping where the nails are drawn.
class ToolboxTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        game = &openHub();
        controller = game->gameControllers[screenIndex(kScreen)].as<GameControllerToolBox>().get();
        ASSERT_NE(controller, nullptr);
        open();
    }

    /// Opens the game and waits until it takes touches.
    void open() {
        game->selectGame(kScreen);
        advance(0.3f);
        rest = hammerPosition();
    }
    void reopen() {
        game->selectGame(Screen::Hub);
        step();
        open();
    }

    Object& board(int n) const { return *controller->background->child(n); }
    float boardY(int n) const { return board(n).transform().position().y; }
    /// The live nails of board n.
    std::vector<Object*> nails(int n) const {
        std::vector<Object*> out;
        Transform& parent = *controller->nailsParent[n];
        for (std::size_t k = 0; k < parent.childCount(); ++k) {
            Object& o = parent.child(k)->object();
            if (!o.isDestroying()) out.push_back(&o);
        }
        return out;
    }
    /// The stage a nail shows (1 sticks out furthest, 4 is flush), 0 when none or several.
    static int stage(const Object& nail) {
        int shown = 0;
        for (std::size_t k = 0; k < nail.childCount(); ++k) {
            if (!nail.child(k)->activeSelf()) continue;
            if (shown) return 0;
            shown = static_cast<int>(k) + 1;
        }
        return shown;
    }
    /// Where a child sees the nail: the middle of its picture.
    static Vec2 at(const Object& nail) { return Vec2(nail.transform().position()); }
    Vec2 exitButton() const { return Vec2(controller->exitBtn->transform().position()); }
    Vec2 hammerPosition() const { return Vec2(controller->hammer->position()); }
    /// The hammer's turn in degrees, -180 to 180.
    float hammerTurn() const { return std::remainder(controller->hammer->eulerAngles().z, 360.f); }
    bool hammerBusy() const { return tween::isTweening(*controller->hammer); }
    /// A point of the board in play with no nail near it.
    Vec2 bareBoard() const {
        for (float x = -4.f; x < 8.f; x += 0.5f) {
            for (float y = -3.f; y < 3.f; y += 0.5f) {
                bool clear = true;
                for (Object* n : nails(0))
                    clear = clear && glm::distance(at(*n), Vec2(x, y)) > 1.5f;
                if (clear) return {x, y};
            }
        }
        ADD_FAILURE() << "no bare wood on the board";
        return {0, 0};
    }
    std::vector<std::int64_t>& vibrations() {
        return dynamic_cast<FakeAndroidBridge&>(Platform::current().android())
            .activity()
            .vibrations;
    }

    /// Taps and waits until the hammer is back at rest.
    void strike(Vec2 p) {
        tap(p);
        for (int n = 0; n < 120 && hammerBusy(); ++n) step();
        ASSERT_FALSE(hammerBusy());
    }
    void flush(Object& nail) {
        while (stage(nail) != 4) {
            const int before = stage(nail);
            strike(at(nail));
            ASSERT_EQ(stage(nail), before + 1);
        }
    }

    Game* game = nullptr;
    GameControllerToolBox* controller = nullptr;
    Vec2 rest{0.f};
};

TEST_F(ToolboxTest, BoardsHoldThreeToSevenNailsSpacedAndDrawnLowestInFront) {
    std::set<std::size_t> counts;
    for (int seed = 0; seed < 150; ++seed) {
        Random::seed(static_cast<std::uint64_t>(seed));
        reopen();
        const std::vector<Object*> board = nails(0);
        counts.insert(board.size());
        ASSERT_GE(board.size(), 3u);
        ASSERT_LE(board.size(), 7u);
        for (std::size_t i = 0; i < board.size(); ++i) {
            EXPECT_EQ(stage(*board[i]), 1);
            for (std::size_t j = i + 1; j < board.size(); ++j) {
                EXPECT_GE(glm::distance(at(*board[i]), at(*board[j])),
                          GameControllerToolBox::NAIL_SPACING);
                // A nearer (lower) nail is drawn over a farther one.
                const auto order = [](const Object& n) {
                    return n.child(0)->getComponent<SpriteRenderer>()->sortingOrder();
                };
                const float yi = at(*board[i]).y, yj = at(*board[j]).y;
                if (yi != yj) {
                    EXPECT_EQ(order(*board[i]) > order(*board[j]), yi < yj);
                }
            }
            // Within the height every screen shape shows.
            EXPECT_LE(std::abs(at(*board[i]).y), 3.85f);
        }
    }
    EXPECT_EQ(counts, (std::set<std::size_t>{3, 4, 5, 6, 7}));
}

TEST_F(ToolboxTest, AnAreaTooSmallForTheSpacingStillGivesThreeNailsAndSaysSo) {
    std::vector<std::string> warnings;
    Log::setSink([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Warning) warnings.push_back(line);
    });
    const Vec3 low = controller->limitBottomLeft->position();
    controller->limitTopRight->setPosition(low + Vec3(1.f, 1.f, 0.f));
    for (int seed = 0; seed < 5; ++seed) {
        Random::seed(static_cast<std::uint64_t>(seed));
        reopen();
        EXPECT_EQ(nails(0).size(), 3u);
    }
    Log::setSink({});
    EXPECT_FALSE(warnings.empty());
}

TEST_F(ToolboxTest, ThreeStrikesDriveANailFlushAndAFlushNailOnlySwings) {
    Object& first = *nails(0).front();
    strike(at(first));
    EXPECT_EQ(stage(first), 2);
    EXPECT_EQ(vibrations(), std::vector<std::int64_t>{50});
    EXPECT_EQ(hammerPosition(), rest);
    EXPECT_NEAR(hammerTurn(), 0.f, 0.01f);
    EXPECT_FALSE(controller->celebrate->isAlive());

    strike(at(first));
    tap(at(first));
    for (int n = 0; n < 60 && !controller->celebrate->isAlive(); ++n) step();
    EXPECT_EQ(stage(first), 4);
    EXPECT_TRUE(controller->celebrate->isAlive());
    EXPECT_TRUE(controller->effect->isPlaying());
    // At the finger.
    EXPECT_LT(glm::distance(Vec2(controller->celebrate->transform().position()), at(first)), 0.01f);
    advance(1.f);

    // Struck again: the swing, the sound, the sparks and the buzz, and nothing else.
    const std::size_t buzzes = vibrations().size();
    tap(at(first));
    EXPECT_TRUE(hammerBusy());
    advance(0.25f);
    EXPECT_TRUE(controller->fire->isAlive());
    EXPECT_TRUE(controller->audio->isPlaying());
    EXPECT_EQ(controller->audio->clip(), controller->audioClipNailHit);
    advance(0.3f);
    EXPECT_EQ(stage(first), 4);
    EXPECT_EQ(vibrations().size(), buzzes + 1);

    // It was counted once: the board stays until every other nail is flush too.
    strike(at(first));
    std::vector<Object*> others = nails(0);
    for (std::size_t k = 1; k + 1 < others.size(); ++k) flush(*others[k]);
    advance(2.f);
    EXPECT_FLOAT_EQ(boardY(0), 0.f);
    flush(*others.back());
    advance(0.7f);
    EXPECT_FLOAT_EQ(boardY(0), 0.f);  // the boards wait 0.8 s
    advance(2.f);
    EXPECT_FLOAT_EQ(boardY(0), -15.f);
    EXPECT_FLOAT_EQ(boardY(1), 0.f);
    EXPECT_TRUE(nails(0).empty());
    ASSERT_GE(nails(1).size(), 3u);
    for (Object* n : nails(1)) EXPECT_EQ(stage(*n), 1);
}

TEST_F(ToolboxTest, TheBareBoardTakesAWoodStrikeAndTheHammerRestsTurned) {
    strike(bareBoard());
    EXPECT_EQ(hammerPosition(), rest);
    EXPECT_NEAR(hammerTurn(), -10.f, 0.01f);
    EXPECT_TRUE(controller->smoke->isAlive());
    EXPECT_EQ(controller->audio->clip(), controller->audioClipWoodHit);
    EXPECT_EQ(vibrations(), std::vector<std::int64_t>{50});
    for (Object* n : nails(0)) EXPECT_EQ(stage(*n), 1);
}

TEST_F(ToolboxTest, TapsDuringAStrikeAreDroppedTheExitButtonIncluded) {
    const std::vector<Object*> board = nails(0);
    tap(at(*board[0]));
    ASSERT_TRUE(hammerBusy());
    tap(at(*board[1]));
    tap(exitButton());
    tap(bareBoard());
    for (int n = 0; n < 120 && hammerBusy(); ++n) step();
    advance(0.5f);
    EXPECT_EQ(currentScreen(), kScreen);
    EXPECT_EQ(stage(*board[0]), 2);
    EXPECT_EQ(stage(*board[1]), 1);
    EXPECT_EQ(vibrations().size(), 1u);
}

TEST_F(ToolboxTest, TapsDuringTheBoardChangeAreDroppedTheExitButtonIncluded) {
    for (Object* n : nails(0)) flush(*n);
    // From the last flush until the new board has arrived (0.8 s and a 1.5 s slide).
    for (int k = 0; k < 12; ++k) {
        tap(exitButton());
        tap(Vec2(0.f, 0.f));
        advance(0.1f);
        ASSERT_EQ(currentScreen(), kScreen);
    }
    advance(0.3f);
    EXPECT_FLOAT_EQ(boardY(1), 0.f);
    for (Object* n : nails(1)) EXPECT_EQ(stage(*n), 1);
    EXPECT_FALSE(hammerBusy());
    // Now the board is in play again.
    strike(at(*nails(1).front()));
    EXPECT_EQ(stage(*nails(1).front()), 2);
    tap(exitButton());
    EXPECT_EQ(currentScreen(), Screen::Hub);
}

TEST_F(ToolboxTest, TheExitLeavesOnTheLiftOfATouchThatBeganOnIt) {
    // Began elsewhere: lifting on the button does not leave.
    touchDown(bareBoard());
    step();
    touchMove(exitButton());
    step();
    touchUp(exitButton());
    step();
    advance(0.5f);
    EXPECT_EQ(currentScreen(), kScreen);

    // Began on it: the finger may end anywhere.
    touchDown(exitButton());
    step();
    EXPECT_TRUE(controller->exitBtn->getComponent<PressFeedback>()->pressed());
    touchMove(at(*nails(0).front()));
    step();
    EXPECT_EQ(currentScreen(), kScreen);
    touchUp(at(*nails(0).front()));
    step();
    EXPECT_EQ(currentScreen(), Screen::Hub);
    EXPECT_EQ(vibrations().size(), 1u);  // only the wood strike of the first touch
}

TEST_F(ToolboxTest, LeavingMidStrikeOrMidCelebrationThenComingBackStartsAfresh) {
    // Mid-strike, by the back key.
    tap(at(*nails(0).front()));
    advance(0.15f);
    ASSERT_TRUE(hammerBusy());
    pressBack();
    step();
    ASSERT_EQ(currentScreen(), Screen::Hub);
    open();
    EXPECT_FALSE(hammerBusy());
    EXPECT_EQ(hammerPosition(), rest);
    EXPECT_NEAR(hammerTurn(), 0.f, 0.01f);
    for (Object* n : nails(0)) EXPECT_EQ(stage(*n), 1);

    // Mid-celebration, by the exit button.
    Object& first = *nails(0).front();
    flush(first);
    ASSERT_TRUE(controller->celebrate->isAlive());
    tap(exitButton());
    ASSERT_EQ(currentScreen(), Screen::Hub);

    // A touch that began before the game takes touches neither strikes nor leaves when it lifts.
    game->selectGame(kScreen);
    touchDown(at(*nails(0).front()));
    step();
    advance(0.3f);
    touchUp(at(*nails(0).front()));
    step();
    EXPECT_EQ(currentScreen(), kScreen);
    EXPECT_FALSE(hammerBusy());
    EXPECT_FALSE(controller->celebrate->isAlive());
    EXPECT_FLOAT_EQ(boardY(0), 0.f);
    EXPECT_FLOAT_EQ(boardY(1), -15.f);
    EXPECT_TRUE(nails(1).empty());
    for (Object* n : nails(0)) EXPECT_EQ(stage(*n), 1);
    strike(at(*nails(0).front()));
    EXPECT_EQ(stage(*nails(0).front()), 2);
}

}  // namespace
