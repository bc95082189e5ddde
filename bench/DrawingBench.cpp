// A drawn frame of the drawing game, in the play scene as the executable runs it headless (the
// software renderer), at a laptop's and a phone's size: with 10 stroke points on the sheet, with
// 10,000 (a hundred finished scribbles of 100 points), and with one stroke of 10,000 points still
// under the finger. The strokes go in through the controller's touch handlers, as the touch
// dispatcher delivers them. After the table: each sheet's frame over the 10-point one's.
#include <benchmark/benchmark.h>

#include "app/Game.h"
#include "app/GameModel.h"
#include "content/PlayScene.h"
#include "games/drawing/GameControllerDrawing.h"
#include "kit/AssetCache.h"
#include "platform/backend/EngineSystems.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/Platform.h"
#include "support/RatioReporter.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr Screen kDrawingScreen = Screen::Drawing;
constexpr Vec2i kSizes[] = {{1280, 720}, {2400, 1080}};
// A sheet of 10,000 points becomes 10,000 / 100 = 100 strokes. The 10-point sheet never reaches
// the limit and stays one stroke.
constexpr int kPointsPerScribble = 100;

struct Sheet {
    const char* name;
    int points;
    bool open;  // the last stroke is still being drawn
};
constexpr Sheet kSheets[] = {
    {"10", 10, false}, {"10000", 10000, false}, {"open10000", 10000, true}};

std::string sizeName(Vec2i s) { return std::to_string(s.x) + "x" + std::to_string(s.y); }
// Both the registration and the lookup after the run build their names here, so the two can't
// drift apart.
std::string runName(const Sheet& sheet, Vec2i size) {
    return "BM_DrawingFrame/" + std::string(sheet.name) + "/" + sizeName(size);
}

// Owns an engine with the play scene open on the drawing game. The constructor brings the scene
// up, draw() fills the sheet once, and frame() is then the only timed work.
class DrawingRun {
public:
    explicit DrawingRun(Vec2i size) : engine_(config(size)) {
        // These are statics and outlive a run, so each new run in this process puts them back to
        // -1 before the scene is built.
        Game::game = -1;
        GameModel::game = GameModel::lastGame = -1;
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("bramblecove-bench-drawing-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dataDir_);
        EngineSystemsSetup setup;
        setup.platform = std::make_unique<Platform>(Platform::testParts(BC_ASSETS, dataDir_));
        setup.audio.mode = AudioDevice::Mode::Silent;
        addEngineSystems(engine_, std::move(setup)).setDrawEveryFrame(true);
        engine_.scenes().registerScene(2, "Play", [](Scene& s) { buildPlayScene(s, {}); });
        engine_.scenes().loadScene(2);
        // The scene needs a frame before the Game object is looked up.
        engine_.frame();
        Game* game = Object::find("Game")->getComponent<Game>();
        game->selectGame(kDrawingScreen);
        for (int i = 0; i < 3; ++i) engine_.frame();
        controller_ =
            game->gameControllers[screenIndex(kDrawingScreen)].as<GameControllerDrawing>().get();
    }
    ~DrawingRun() {
        // The cache is emptied in the destructor's body, while engine_ still exists, since members
        // are destroyed only after it.
        kit::AssetCache::current().reset();
        // With an error code, a failed removal doesn't throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    /// Random scribbles inside the drawing area, kPointsPerScribble points each.
    void draw(const Sheet& sheet) {
        const Vec3 lo = controller_->limitBottomLeft->position();
        const Vec3 hi = controller_->limitTopRight->position();
        // The fixed seed gives the same strokes on every repetition, so runs differ only in sheet
        // and size.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> x(lo.x + 0.5f, hi.x - 0.5f),
            y(lo.y + 0.5f, hi.y - 0.5f);
        std::uniform_real_distribution<float> step(-0.15f, 0.15f);
        Vec2 p(x(rng), y(rng));
        controller_->onTouchBegan(0, p);
        for (int k = 0; k < sheet.points; ++k) {
            // For 10,000 points the finger lifts at k = 100, 200, ... 9,900, which is 99 times;
            // the lift after the loop closes the hundredth stroke. An open sheet skips this and
            // stays one stroke.
            if (!sheet.open && k > 0 && k % kPointsPerScribble == 0) {
                controller_->onTouchEnded(0, p);
                p = Vec2(x(rng), y(rng));
                controller_->onTouchBegan(0, p);
            }
            // Each point is at most 0.15 from the last on either axis, and the clamp keeps the
            // walk inside the limits.
            p.x = std::clamp(p.x + step(rng), lo.x + 0.01f, hi.x - 0.01f);
            p.y = std::clamp(p.y + step(rng), lo.y + 0.01f, hi.y - 0.01f);
            controller_->onTouchMoved(0, p);
        }
        if (!sheet.open) controller_->onTouchEnded(0, p);
        // One frame with the new strokes runs here, so its first-time work stays out of the timed
        // loop.
        engine_.frame();
    }
    void frame() { engine_.frame(); }

private:
    static Engine::Config config(Vec2i size) {
        Engine::Config c;
        c.fixedDeltaTime = 1.f / 60.f;
        c.screenSize = size;
        return c;
    }
    Engine engine_;
    std::filesystem::path dataDir_;
    GameControllerDrawing* controller_ = nullptr;
};

// Setup and drawing come before the loop and aren't timed.
void BM_DrawingFrame(benchmark::State& state, Sheet sheet, Vec2i size) {
    DrawingRun run(size);
    run.draw(sheet);
    for (auto _ : state) run.frame();
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    for (Vec2i size : kSizes)
        for (const Sheet& sheet : kSheets)
            benchmark::RegisterBenchmark(runName(sheet, size).c_str(), BM_DrawingFrame, sheet, size)
                ->Iterations(60)
                ->Repetitions(3)
                ->ReportAggregatesOnly(true)
                ->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (Vec2i size : kSizes) {
        // The library appends "/iterations:60/repeats:3" to the registered name, hence the slash.
        // A time of zero or less gives no ratio, so that size is skipped.
        const double few = reporter.time(runName(kSheets[0], size) + "/");
        if (few <= 0) continue;
        for (const Sheet& sheet : kSheets) {
            // Leaves out the baseline itself. For the others, 2.6 ms against 2.0 ms would print
            // 1.30x.
            if (sheet.points == kSheets[0].points) continue;
            const double many = reporter.time(runName(sheet, size) + "/");
            if (many <= 0) continue;
            std::printf(
                "%s drawing frame, %s points vs 10: %.2f vs %.2f ms = %.2fx (goal <= 1.3x)\n",
                sizeName(size).c_str(), sheet.name, many, few, many / few);
        }
    }
    benchmark::Shutdown();
    return 0;
}
