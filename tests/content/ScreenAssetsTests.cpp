// The play scene's screens and their art and sounds: each screen's own assets load as it is
// selected, before its first frame, and go when it is left, read from the asset cache.
#include "support/GameTest.h"

#include "app/Game.h"
#include "content/PlayScene.h"
#include "games/hub/HubScreen.h"
#include "kit/AssetCache.h"
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace {

class ScreenAssetsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        loadPlayScene();
        game = Object::find("Game")->getComponent<Game>();
        ASSERT_NE(game, nullptr);
    }
    void show(Screen screen) {
        game->selectGame(screen);
        RenderSystem::find()->requestCapture(Rect(0, 0, 1, 1));
        step();
    }
    std::vector<std::string> manifest(Screen s) const { return cache.manifest(screenIndex(s)); }
    /// What screen `s` asked for and neither the opening nor the hub did.
    std::vector<std::string> ownArt(Screen s) const {
        std::vector<std::string> own;
        for (const std::string& path : manifest(s)) {
            const auto in = [&](Screen other) {
                const auto m = manifest(other);
                return std::find(m.begin(), m.end(), path) != m.end();
            };
            if (!in(Screen::Opening) && !in(Screen::Hub)) own.push_back(path);
        }
        return own;
    }
    /// Loaded, or (`orOnTheirWay`) pieces of a picture that load as they are first drawn.
    int loadedCount(const std::vector<std::string>& paths, bool orOnTheirWay = false) const {
        return int(std::count_if(paths.begin(), paths.end(), [&](const std::string& p) {
            return cache.isLoaded(p) || (orOnTheirWay && cache.loadsWhenDrawn(p));
        }));
    }

    static bool isArt(const std::string& path) { return path.starts_with("art/"); }

    kit::AssetCache& cache = kit::AssetCache::current();
    Game* game = nullptr;
};

}  // namespace

TEST_F(ScreenAssetsTest, OnlyTheOpeningAndTheHubAreLoadedAtStart) {
    // The opening's background tiles off the view load only if a new window shape shows them.
    EXPECT_EQ(loadedCount(manifest(Screen::Opening), true), int(manifest(Screen::Opening).size()));
    EXPECT_FALSE(manifest(Screen::Hub).empty());
    int withArtOfTheirOwn = 0, withSoundsOfTheirOwn = 0;
    for (Screen s : minigames()) {
        SCOPED_TRACE(::testing::PrintToString(s));
        EXPECT_EQ(loadedCount(ownArt(s)), 0);
        const auto own = ownArt(s);
        withArtOfTheirOwn += std::any_of(own.begin(), own.end(), isArt);
        withSoundsOfTheirOwn += !std::all_of(own.begin(), own.end(), isArt);
    }
    EXPECT_GE(withArtOfTheirOwn, 2);     // the insects and the instruments at least
    EXPECT_GE(withSoundsOfTheirOwn, 2);  // the hamsters and the instruments at least
}

TEST_F(ScreenAssetsTest, AScreensAssetsAreLoadedWhenSelectedAndReleasedWhenLeft) {
    for (const std::size_t budget : {std::size_t(0), std::numeric_limits<std::size_t>::max()}) {
        cache.setBudget(budget);
        show(Screen::Hub);
        for (Screen s : minigames()) {
            SCOPED_TRACE(::testing::PrintToString(s));
            const auto own = ownArt(s);
            game->selectGame(s);  // loaded before the screen's first frame
            EXPECT_EQ(loadedCount(manifest(s), true), int(manifest(s).size()));
            RenderSystem::find()->requestCapture(Rect(0, 0, 1, 1));
            step();
            show(Screen::Hub);
            EXPECT_EQ(loadedCount(own, budget > 0), budget == 0 ? 0 : int(own.size()));
        }
        EXPECT_EQ(loadedCount(manifest(Screen::Hub)), int(manifest(Screen::Hub).size()));
    }
}

TEST_F(ScreenAssetsTest, SkeletonPartsLoadWithTheirScreensArt) {
    // The princess is on the hub and in the instruments game, the hamsters in theirs.
    for (const auto& [screen, part] : {std::pair{Screen::Hub, "art/princess/head"},
                                       std::pair{Screen::Instruments, "art/princess/head"},
                                       std::pair{Screen::Hamster, "art/hamster/body"}}) {
        const auto m = manifest(screen);
        EXPECT_NE(std::find(m.begin(), m.end(), part), m.end())
            << ::testing::PrintToString(screen) << " " << part;
    }
    EXPECT_FALSE(cache.isLoaded("art/princess/head"));  // not before the hub shows
    show(Screen::Hub);
    EXPECT_TRUE(cache.isLoaded("art/princess/head"));
}

TEST_F(ScreenAssetsTest, APressOnAnIconStartsItsArtAndAFingerThatLeavesWithoutOpeningLetsItGo) {
    constexpr Screen kTelescope = Screen::Telescope;
    show(Screen::Hub);
    const std::vector<Object*> icons = hubIcons(*game->object().findChild("Hub"));
    const auto icon = std::find_if(icons.begin(), icons.end(), [](const Object* o) {
        return o->name().ends_with(kScreens[screenIndex(kTelescope)].name);
    });
    ASSERT_NE(icon, icons.end());
    const Vec2 at((*icon)->transform().position());
    const auto own = ownArt(kTelescope);
    const auto decoding = [&] {
        return int(std::count_if(own.begin(), own.end(),
                                 [&](const std::string& p) { return cache.isDecoding(p); }));
    };
    // Slid off the icon before the lift, or taken by the system: nothing opens and the art goes.
    for (const bool slides : {true, false}) {
        touchDown(at);
        step();
        EXPECT_EQ(decoding(), int(own.size())) << slides;
        EXPECT_EQ(Game::game, screenIndex(Screen::Hub));
        if (slides) {
            touchMove(at + Vec2(0.f, -3.f));
            step();
            touchUp(at + Vec2(0.f, -3.f));
        } else {
            touchCancel();
        }
        step();
        EXPECT_EQ(Game::game, screenIndex(Screen::Hub));
        EXPECT_EQ(decoding(), 0) << slides;
        EXPECT_EQ(loadedCount(own), 0) << slides;
    }
    // A tap opens it with what its press started.
    tap(at);
    ASSERT_EQ(Game::game, screenIndex(kTelescope));
    EXPECT_EQ(loadedCount(manifest(kTelescope), true), int(manifest(kTelescope).size()));
}
