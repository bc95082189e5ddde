// What the application does for the device's own events: the back key, going to the background
// and the font all text is drawn with.
#include "support/GameTest.h"

#include "app/Game.h"
#include "content/PlayScene.h"
#include "platform/audio/AudioDevice.h"
#include "platform/backend/EngineSystems.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/TextMesh.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {
// Records every pause notice the engine passes to its systems, in order.
struct PauseProbe : EngineSystem {
    std::vector<bool> calls;
    void onPause(bool paused) override { calls.push_back(paused); }
};

// Walks the objects of the running engine and gathers every text component found on them.
std::vector<TextMesh*> textsOfTheScene() {
    std::vector<TextMesh*> out;
    Engine::current().visitObjects([&](Object& o) {
        for (TextMesh* t : o.getComponents<TextMesh>()) out.push_back(t);
        return true;
    });
    return out;
}

const std::string kShippedFont =
    (std::filesystem::path(BC_TEST_ASSETS) / "fonts" / "DejaVuSans-Bold.ttf").string();
}  // namespace

using AppEventsTest = GameTest;

TEST_F(AppEventsTest, BackKeyLeavesAMiniGameForTheHubOnly) {
    struct Case {
        Screen screen, after;
    } cases[] = {{Screen::Opening, Screen::Opening},
                 {Screen::Hub, Screen::Hub},
                 {Screen::Insects, Screen::Hub},
                 {Screen::Instruments, Screen::Hub}};
    loadPlayScene();
    Game* game = Object::find("Game")->getComponent<Game>();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.screen));
        game->selectGame(c.screen);
        step();
        pressBack();
        step(2);
        EXPECT_EQ(currentScreen(), c.after);
    }
}

TEST_F(AppEventsTest, FocusLossAndMinimisingPauseUntilBothEnd) {
    // Added before any pause, so that it sees the first one.
    auto& probe = engine().addSystem(std::make_unique<PauseProbe>());
    loadPlayScene();
    auto* audio = engine().findSystem<AudioDevice>();
    ASSERT_NE(audio, nullptr);
    using Cause = Engine::PauseCause;
    engine().setPaused(Cause::FocusLost, true);
    EXPECT_TRUE(audio->paused());
    engine().setPaused(Cause::Minimised, true);
    // One cause has ended but the other still holds, so the audio must stay paused.
    engine().setPaused(Cause::FocusLost, false);  // focus back on a minimised window
    step();
    EXPECT_TRUE(audio->paused());
    engine().setPaused(Cause::Minimised, false);
    EXPECT_FALSE(audio->paused());
    // Four calls to setPaused yield only two notices: one when the first cause begins and one when
    // the last ends.
    EXPECT_EQ(probe.calls, (std::vector<bool>{true, false}));
}

TEST_F(AppEventsTest, EveryTextOfThePlaySceneUsesTheShippedFont) {
    loadPlayScene();
    for (Screen screen : {Screen::Opening, Screen::Insects}) {  // its label, the insect counters
        Object::find("Game")->getComponent<Game>()->selectGame(screen);
        step();
    }
    const std::vector<TextMesh*> texts = textsOfTheScene();
    ASSERT_FALSE(texts.empty());
    for (const TextMesh* t : texts) {
        SCOPED_TRACE(t->object().path());
        EXPECT_EQ(t->fontFile(), kShippedFont);
    }
    EXPECT_NE(Font::load(kShippedFont, 24), nullptr);
}

TEST_F(AppEventsTest, AMissingShippedFontIsAnErrorAndKeepsTheDefault) {
    std::vector<std::string> errors;
    // Collects error lines only; other levels are dropped while this sink is set.
    Log::setSink([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) errors.push_back(line);
    });
    const std::string before = Font::defaultPath();
    // The test's data folder stands in for an assets folder that lacks the font.
    EXPECT_FALSE(useShippedFont(dataDir()));
    // Reset before the assertions, because the sink refers to the local `errors` and an ASSERT may
    // leave the test early.
    Log::setSink({});
    EXPECT_EQ(Font::defaultPath(), before);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("DejaVuSans-Bold.ttf"), std::string::npos);
}

TEST_F(AppEventsTest, AMiniGamesExitButtonStaysOnA4By3Screen) {
    engine().setScreenSize({1024, 768});
    loadPlayScene(PlaySceneOptions{screenIndex(Screen::Insects)});
    step(2);
    ASSERT_EQ(currentScreen(), Screen::Insects);
    Object* exit = Object::find("ExitButton-Insects");
    ASSERT_NE(exit, nullptr);
    const Vec3 p = camera().worldToScreen(exit->transform().position());
    EXPECT_GT(p.x, 0.f);
    EXPECT_LT(p.x, 1024.f);
    EXPECT_GT(p.y, 0.f);
    EXPECT_LT(p.y, 768.f);
}
