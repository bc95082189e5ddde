// The saved picture kept across restarts: two runs of the play scene share one data folder, as
// two starts of the game on one device do.
#include "support/GameTest.h"

#include "app/Game.h"
#include "games/drawing/GameControllerDrawing.h"
#include "games/drawing/HubPicture.h"
#include "games/hub/HubScreen.h"
#include "platform/core/Log.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the game on a real data folder that outlives a single game, so what one run writes the next
// can read. SetUp makes the folder, adjustPlatform hands it to each game's platform, and restart
// swaps the game while the folder stays. The tests then judge the load by the hub slot's sprite
// and by the log lines that name the file.
class KeptPictureTest : public GameTest {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id keeps test processes apart and the counter keeps fixtures within one
        // process apart, so no test finds another's picture.
        shared_ = fs::temp_directory_path() / ("bramblecove-kept-" + std::to_string(::getpid()) +
                                               "-" + std::to_string(counter++));
        fs::remove_all(shared_);
        fs::create_directories(shared_);
        GameTest::SetUp();
    }
    void TearDown() override {
        GameTest::TearDown();
        // The sink captures this fixture, so it must be gone before the fixture is destroyed.
        Log::setSink({});
        fs::remove_all(shared_);
    }
    void adjustPlatform(Platform::Parts& parts) override {
        parts = Platform::testParts(BC_TEST_ASSETS, shared_);
    }
    /// The game closes (its writes finish) and starts again on the same data folder.
    void restart() {
        // The calls name the base class on purpose: this fixture's own TearDown would delete the
        // folder, and its SetUp would move on to a new one.
        GameTest::TearDown();
        GameTest::SetUp();
    }
    fs::path file() const { return shared_ / HubPicture::FILE_NAME; }

    // Looks the slot up afresh on each call, since a restart replaces the scene; the play scene
    // must be open, as no lookup is checked for null.
    const SpriteRenderer& slot() {
        return *Object::find("Game")
                    ->findChild(std::string("Hub/") + kHubPictureSlot)
                    ->getComponent<SpriteRenderer>();
    }
    /// Draws a stroke across the area from `u` to `v` of its diagonal and saves; the picture the
    /// hub shows then.
    std::vector<Color32> drawAndSave(Game& game, float u, float v) {
        game.selectGame(Screen::Drawing);
        step(2);
        auto& drawing =
            *game.gameControllers[screenIndex(Screen::Drawing)].as<GameControllerDrawing>();
        // 0 is the bottom left limit and 1 the top right, so 0.2 to 0.5 draws from a fifth of the
        // way up the diagonal to its middle.
        const Vec3 a = drawing.limitBottomLeft->position(), b = drawing.limitTopRight->position();
        const Vec2 from = Vec2(glm::mix(a, b, u)), to = Vec2(glm::mix(a, b, v));
        touchDown(from);
        step();
        touchMove(Vec2(glm::mix(from, to, 0.5f)));
        step();
        touchMove(to);
        step();
        touchUp(to);
        step();
        drawing.saveDrawFunc();
        step(2);
        EXPECT_EQ(currentScreen(), Screen::Hub);
        // The pixels come back by value, so they can still be compared after a restart has closed
        // this game.
        return slot().sprite()->texture()->getPixels();
    }
    /// Log lines that name the kept picture's file, with their levels, from any thread.
    void captureLines() {
        Log::setSink([this](LogLevel level, const std::string& line) {
            if (line.find(HubPicture::FILE_NAME) == std::string::npos) return;
            std::lock_guard lock(mutex_);
            lines_.emplace_back(level, line);
        });
    }
    std::vector<std::pair<LogLevel, std::string>> lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }

    fs::path shared_;
    std::mutex mutex_;
    std::vector<std::pair<LogLevel, std::string>> lines_;
};

TEST_F(KeptPictureTest, TheHubShowsTheLastSavedPictureAtTheNextStart) {
    Game& first = openHub();
    EXPECT_EQ(slot().sprite(), nullptr);
    const std::vector<Color32> earlier = drawAndSave(first, 0.2f, 0.5f);
    const std::vector<Color32> saved = drawAndSave(first, 0.6f, 0.9f);  // the later one stays
    // If both strokes gave the same pixels, the comparison after the restart could not tell which
    // save was kept.
    ASSERT_NE(earlier, saved);
    restart();
    // Capturing starts only now, so lines from the two saves do not count against the silent load
    // expected below.
    captureLines();
    openHub();
    ASSERT_NE(slot().sprite(), nullptr);
    const Texture& shown = *slot().sprite()->texture();
    EXPECT_EQ(shown.size(),
              Vec2i(GameControllerDrawing::PICTURE_WIDTH, GameControllerDrawing::PICTURE_HEIGHT));
    EXPECT_EQ(shown.getPixels(), saved);
    EXPECT_NEAR(slot().transform().localScale().x, 0.03893623f, 1e-7f);
    EXPECT_TRUE(lines().empty());
    EXPECT_FALSE(fs::exists(fs::path(file().string() + ".tmp")));
}

TEST_F(KeptPictureTest, AMissingOrDamagedFileIsNoPictureWithOneLogLine) {
    // A blank picture of the right size, so the shortened copy is wrong only in its length.
    const std::vector<std::uint8_t> png =
        Texture::create(GameControllerDrawing::PICTURE_WIDTH, GameControllerDrawing::PICTURE_HEIGHT,
                        Texture::Format::RGB24)
            ->encodeToPNG();
    const auto bytes = [](const std::vector<std::uint8_t>& v, std::size_t n) {
        return std::string(reinterpret_cast<const char*>(v.data()), std::min(n, v.size()));
    };
    struct Case {
        const char* what;
        LogLevel level;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"missing", LogLevel::Info, [](const fs::path&) {}},
        {"not a PNG", LogLevel::Warning, [](const fs::path& f) { std::ofstream(f) << "crayon"; }},
        {"cut short", LogLevel::Warning,
         [&](const fs::path& f) {
             std::ofstream(f, std::ios::binary) << bytes(png, png.size() / 2);
         }},
        {"another size", LogLevel::Warning,
         [](const fs::path& f) { Texture::create(64, 64)->savePNG(f.string()); }},
        {"a folder", LogLevel::Warning, [](const fs::path& f) { fs::create_directory(f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        // remove_all copes with a file, a folder or nothing at all, so each case starts from an
        // empty path.
        fs::remove_all(file());
        c.make(file());
        lines_.clear();
        captureLines();
        openHub();
        EXPECT_EQ(slot().sprite(), nullptr);
        const auto said = lines();
        // Stops here on a wrong count, because said[0] needs an entry; TearDown then drops the
        // sink.
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0].first, c.level) << said[0].second;
        Log::setSink({});
    }
}

}  // namespace
