// The play scene as it is wired: what the screen table, the hub's icons and the exit buttons
// promise one another, read from the scene the builders made.
#include "support/GameTest.h"

#include "app/Game.h"
#include "content/PlayScene.h"
#include "platform/core/Log.h"

#include <cctype>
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

    void open(Screen screen) {
        game->selectGame(screen);
        step();
        ASSERT_EQ(activeScreen(), screen);
    }
    /// The one screen whose object is active, by its row in the screen table; Screen::Count
    /// unless exactly one is.
    Screen activeScreen() const {
        Screen found = Screen::Count;
        for (std::size_t i = 0; i < host->childCount(); ++i) {
            if (!host->child(i)->activeSelf()) continue;
            if (found != Screen::Count) return Screen::Count;
            found = static_cast<Screen>(i);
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

// The hub draws each mini-game's icon from its row: a row showing another screen's picture
// would send the child somewhere else than the picture promises.
TEST(ScreenTable, EachMiniGameAndOnlyAMiniGameHasAnIconNamedAfterIt) {
    for (const ScreenEntry& row : kScreens) {
        std::string expected;
        if (isMinigame(screenIndex(row.screen))) {
            expected = "art/hub/icon-";
            for (const char* c = row.name; *c; ++c)
                expected += char(std::tolower(static_cast<unsigned char>(*c)));
        }
        EXPECT_EQ(row.icon, expected) << row.name;
    }
}

TEST_F(PlaySceneWiringTest, EachHubIconOpensTheScreenOfItsRow) {
    for (Screen screen : minigames()) {
        open(Screen::Hub);
        const std::string icon = std::string("Hub/Icon-") + kScreens[std::size_t(screen)].name;
        Object* o = host->findChild(icon);
        ASSERT_NE(o, nullptr) << icon;
        tapOn(*o);
        step();
        EXPECT_EQ(activeScreen(), screen) << icon;
        EXPECT_EQ(currentScreen(), screen) << icon;
    }
}

TEST_F(PlaySceneWiringTest, EachScreensExitReturnsToTheHub) {
    for (Screen screen : minigames()) {
        open(screen);
        // Some screens take no touches for a moment after opening (the nail game for 0.2 s).
        advance(0.5f);
        const std::string name = kScreens[std::size_t(screen)].name;
        const std::string exit = name + "/ExitButton-" + name;
        Object* o = host->findChild(exit);
        ASSERT_NE(o, nullptr) << exit;
        ASSERT_TRUE(o->activeInHierarchy()) << exit;
        tapOn(*o);
        step();
        EXPECT_EQ(activeScreen(), Screen::Hub) << exit;
    }
}

TEST_F(PlaySceneWiringTest, TheOpeningsPlayButtonOpensTheHub) {
    open(Screen::Opening);
    Object* play = host->findChild("Opening/PlayButton");
    ASSERT_NE(play, nullptr);
    tapOn(*play);
    step();
    EXPECT_EQ(activeScreen(), Screen::Hub);
}
