// The play scene as it is wired: what the screen table, the hub's icons and the exit buttons
// promise one another, read from the scene the builders made.
#include "support/GameTest.h"

#include "app/Game.h"
#include "content/PlayScene.h"
#include "input/TouchGameObject.h"
#include "input/TouchHandlerExtended.h"
#include "platform/core/Log.h"
#include "platform/core/SceneEvent.h"
#include "platform/physics/BoxCollider2D.h"

#include <string>
#include <vector>

namespace {

class PlaySceneWiringTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Set before the scene loads, so that problems logged during loading are collected too.
        Log::setSink([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Warning || level == LogLevel::Error) problems.push_back(line);
        });
        loadPlayScene();
        host = Object::find("Game");
        ASSERT_NE(host, nullptr);
        game = host->getComponent<Game>();
        ASSERT_NE(game, nullptr);
        // The tests use a row of kScreens as a child index of the host, which holds only while the
        // two counts agree.
        ASSERT_EQ(host->childCount(), kScreens.size());
    }
    void TearDown() override {
        // The sink points into this fixture, so it has to go before the fixture does.
        Log::setSink({});
        GameTest::TearDown();
    }

    void open(int screen) {
        // Switches directly through Game, without a tap, so a test of one button does not depend
        // on another button working. The ASSERT leaves only this helper; the calling test carries
        // on after a failure.
        game->selectGame(screen);
        step();
        ASSERT_EQ(openScreen(), screen);
    }
    /// The one screen that is active, by its row in the screen table; -1 unless exactly one is.
    int openScreen() const {
        int found = -1;
        for (std::size_t i = 0; i < host->childCount(); ++i) {
            if (!host->child(i)->activeSelf()) continue;
            if (found >= 0) return -1;
            found = static_cast<int>(i);
        }
        return found;
    }
    void tapOn(const Object& o) { tap(Vec2(o.transform().position())); }

    std::vector<std::string> problems;
    Object* host = nullptr;
    Game* game = nullptr;
};

}  // namespace

TEST_F(PlaySceneWiringTest, LoadsWithoutAWarningOrAnError) {
    step(30);
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(PlaySceneWiringTest, ScreensStandInTableOrder) {
    for (std::size_t i = 0; i < kScreens.size(); ++i)
        EXPECT_EQ(host->child(i)->name(), kScreens[i].name) << i;
}

TEST_F(PlaySceneWiringTest, EachHubIconOpensTheScreenOfItsRow) {
    for (int row = 2; row < static_cast<int>(kScreens.size()); ++row) {
        // The previous tap left a game open, so each round has to come back to the hub first.
        open(1);
        const std::string icon = std::string("Hub/Icon-") + kScreens[row].name;
        Object* o = host->findChild(icon);
        ASSERT_NE(o, nullptr) << icon;
        tapOn(*o);
        step();
        EXPECT_EQ(openScreen(), row) << icon;
        // The static row number and the active screen are separate pieces of state, and both have
        // to follow the tap.
        EXPECT_EQ(Game::game, row) << icon;
    }
}

TEST_F(PlaySceneWiringTest, EachScreensExitReturnsToTheHub) {
    for (int row = 2; row < static_cast<int>(kScreens.size()); ++row) {
        open(row);
        // Some screens take no touches for a moment after opening (the nail game for 0.2 s).
        advance(0.5f);
        const std::string exit =
            std::string(kScreens[row].name) + "/ExitButton-" + kScreens[row].name;
        Object* o = host->findChild(exit);
        ASSERT_NE(o, nullptr) << exit;
        ASSERT_TRUE(o->activeInHierarchy()) << exit;
        tapOn(*o);
        step();
        EXPECT_EQ(openScreen(), 1) << exit;
    }
}

TEST_F(PlaySceneWiringTest, TheOpeningsPlayButtonOpensTheHub) {
    open(0);
    Object* play = host->findChild("Opening/PlayButton");
    ASSERT_NE(play, nullptr);
    tapOn(*play);
    step();
    EXPECT_EQ(openScreen(), 1);
}

namespace {

class HoldingTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        camera();
        TouchHandlerExtended::Init();
    }
    // Makes a 2 x 2 box centred on the given point. Its name is in held from onTouched until
    // offTouched, so the size of held is the number of objects being held.
    TouchGameObject* touchable(const std::string& name, Vec2 at) {
        Object* o = Object::create(name);
        o->transform().setPosition(Vec3(at, 0));
        o->addComponent<BoxCollider2D>()->setSize({2, 2});
        auto* t = o->addComponent<TouchGameObject>();
        t->onTouched.add([this, name] { held.push_back(name); });
        t->offTouched.add([this, name] { std::erase(held, name); });
        return t;
    }
    std::vector<std::string> held;
};

}  // namespace

TEST_F(HoldingTest, OneFingerHoldsOnlyOneOfTwoOverlappingObjects) {
    touchable("A", {0, 0});
    touchable("B", {0.5f, 0});
    step();
    // A covers x from -1 to 1 and B from -0.5 to 1.5, so they share -0.5 to 1. This point and the
    // three slide points below all lie in that stretch.
    touchDown({0.25f, 0});  // over both
    step();
    EXPECT_EQ(held.size(), 1u);
    for (Vec2 at : {Vec2(0.3f, 0.1f), Vec2(0.6f, 0), Vec2(0.f, 0.f)}) {  // sliding within both
        touchMove(at);
        step();
        // A second frame at the same spot also catches a second hold that comes one frame late.
        step();
        EXPECT_EQ(held.size(), 1u) << at.x;
    }
    // Finger 0 must be listed once, although two objects lie under it.
    EXPECT_EQ(TouchHandlerInterface::fingerIds, std::vector<int>{0});
    touchUp({0.f, 0.f});
    step();
    EXPECT_TRUE(held.empty());
    EXPECT_TRUE(TouchHandlerInterface::fingerIds.empty());
}

TEST(SceneEventDelivery, AnActionThatRewiresTheEventSkipsAndRepeatsNoOne) {
    SceneEvent event;
    std::vector<std::string> ran;
    event.add([&] { ran.push_back("a"); });
    event.add([&] {
        ran.push_back("b");
        // Clearing in the middle of a raise must not cut that raise short: c still runs, although
        // it is no longer subscribed, and d stays out until the next one.
        event.clear();  // unsubscribes everyone, c included, and wires d for the next raise
        event.add([&] { ran.push_back("d"); });
    });
    event.add([&] { ran.push_back("c"); });
    event.invoke();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    // Emptied so that the second raise is judged alone: a, b and c are gone for good and d runs
    // once.
    ran.clear();
    event.invoke();
    EXPECT_EQ(ran, std::vector<std::string>{"d"});
}
