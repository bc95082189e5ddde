// The play scene's art at phone scale, each figure beside what it is held to, in one run:
//  - BM_Walk/<size>: a child process opens every screen with drawn frames and comes back to the
//    hub, eight times; peak RSS, and RSS at the hub after the first round and after the eighth.
//  - BM_TelescopeOpening/<renderer>/<size>: the telescope opened from the hub as a child opens
//    it, again and again: a finger down on its icon in one frame and up in the next (the quickest
//    tap, so the press gives its art the least head start), timed from the start of the press's
//    frame to the end of the lift's, in which the telescope is drawn whole. press_ms and lift_ms
//    are the two frames on their own, hub_ms a hub frame just before the press (the press's
//    answer must cost no more).
//  - BM_Frame/<screen>/<size>: one drawn steady frame of the hub and of the telescope.
//  - BM_PixelRatio/<size>: per screen, the pixels of the decoded art it draws against the pixels
//    that art covers on screen; the worst screen.
// "software" is the headless engine's offscreen renderer; "gl" a window's GL renderer (run under
// a display, e.g. xvfb-run; skipped without one). After the table, the figures against their
// goals.
#include <benchmark/benchmark.h>

#include "app/Game.h"
#include "app/GameModel.h"
#include "content/PlayScene.h"
#include "games/hub/HubScreen.h"
#include "kit/AssetCache.h"
#include "platform/backend/EngineSystems.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/services/Platform.h"
#include "support/RatioReporter.h"

#include <SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr Vec2i kSizes[] = {{1280, 720}, {2400, 1080}};
constexpr Vec2i kSmallScreen{1024, 768};
constexpr int kHub = screenIndex(Screen::Hub);
constexpr int kTelescope = screenIndex(Screen::Telescope);
constexpr int kRounds = 8;
constexpr int kFinger = 0;

std::string sizeName(Vec2i s) { return std::to_string(s.x) + "x" + std::to_string(s.y); }

// A window with a GL renderer to draw into, when there is a display.
class GlWindow {
public:
    explicit GlWindow(Vec2i size) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        window_ = SDL_CreateWindow("bench", 0, 0, size.x, size.y, SDL_WINDOW_HIDDEN);
        if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (renderer_) target_ = std::make_unique<RenderTarget>(renderer_);
    }
    ~GlWindow() {
        target_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
    }
    RenderTarget* target() { return target_.get(); }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<RenderTarget> target_;
};

// A headless engine with the play scene, as the executable runs it.
class PlayRun {
public:
    PlayRun(Vec2i size, RenderTarget* target = nullptr) : engine_(config(size)) {
        Game::game = -1;
        GameModel::game = GameModel::lastGame = -1;
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("bramblecove-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dataDir_);
        EngineSystemsSetup setup;
        setup.platform = std::make_unique<Platform>(Platform::testParts(BC_ASSETS, dataDir_));
        setup.audio.mode = AudioDevice::Mode::Silent;
        render_ = &addEngineSystems(engine_, std::move(setup));
        render_->setDrawEveryFrame(true);
        if (target) render_->setTarget(target);
        engine_.scenes().registerScene(2, "Play", [](Scene& s) { buildPlayScene(s, {}); });
        engine_.scenes().loadScene(2);
        engine_.frame();
        game_ = Object::find("Game")->getComponent<Game>();
    }
    ~PlayRun() {
        kit::AssetCache::current().reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    void show(int screen, int frames) {
        game_->selectGame(screen);
        for (int i = 0; i < frames; ++i) frame();
    }
    /// A frame, drawn and presented (the render system presents what it drew).
    void frame(const std::function<bool(Input&)>& input = {}) { engine_.frame(input); }
    /// A frame in which a finger goes down on (or lifts from) a world point.
    void touch(Vec2 world, bool down) {
        const Vec2 at(Camera::main()->worldToScreen(Vec3(world, 0.f)));
        frame([&](Input& input) {
            down ? input.fingerDown(kFinger, at) : input.fingerUp(kFinger, at);
            return true;
        });
    }
    RenderSystem& render() { return *render_; }
    Object& screen(int index) { return *game_->object().findChild(kScreens[index].name); }

private:
    static Engine::Config config(Vec2i size) {
        Engine::Config c;
        c.fixedDeltaTime = 1.f / 60.f;
        c.screenSize = size;
        return c;
    }
    Engine engine_;
    std::filesystem::path dataDir_;
    RenderSystem* render_ = nullptr;
    Game* game_ = nullptr;
};

// The second field of statm is the resident size in pages; the first is read only to get past it.
// With 4096-byte pages, 25600 of them make 100 MB.
double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The child's side of BM_Walk: prints "peak hub-after-1 hub-after-8" in MB.
int walk(Vec2i size) {
    PlayRun run(size);
    run.show(screenIndex(Screen::Opening), 2);
    double first = 0;
    for (int round = 1; round <= kRounds; ++round) {
        for (int s = 0; s < int(kScreens.size()); ++s) {
            if (!isMinigame(s)) continue;
            run.show(kHub, 2);
            run.show(s, 3);
        }
        run.show(kHub, 3);
        if (round == 1) first = residentMb();
    }
    const double last = residentMb();
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    std::printf("%f %f %f\n", double(self.ru_maxrss) / 1024.0, first, last);
    return 0;
}

// Sorts its own copy. Five values give the third smallest, an even count gives the upper of the
// middle two, and an empty list gives 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_Walk(benchmark::State& state, Vec2i size) {
    std::vector<double> peak, first, last;
    for (auto _ : state) {
        const std::string cmd = std::filesystem::read_symlink("/proc/self/exe").string() +
                                " --walk " + std::to_string(size.x) + " " + std::to_string(size.y) +
                                " 2>/dev/null";
        FILE* child = popen(cmd.c_str(), "r");
        double p = 0, f = 0, l = 0;
        if (!child || std::fscanf(child, "%lf %lf %lf", &p, &f, &l) != 3) {
            state.SkipWithError("the walk did not report");
            if (child) pclose(child);
            return;
        }
        pclose(child);
        peak.push_back(p);
        first.push_back(f);
        last.push_back(l);
    }
    state.counters["peak_MB"] = median(peak);
    state.counters["hub_round1_MB"] = median(first);
    state.counters["hub_round8_MB"] = median(last);
    state.counters["rounds_ratio"] = median(last) / median(first);
}

// True when no sprite of `screen` on the view still waits for its pixels: nothing showed half
// loaded.
bool drawnWhole(Object& screen) {
    const Camera* cam = Camera::main();
    const Vec3 eye = cam->transform().position();
    const float halfHeight = cam->orthographicSize();
    const float halfWidth = halfHeight * cam->aspect();
    for (const SpriteRenderer* r : screen.getComponentsInChildren<SpriteRenderer>()) {
        if (!r->sprite() || !r->sprite()->texture()) continue;
        const Bounds b = r->bounds();
        const bool onView = std::abs(b.center.x - eye.x) < b.extents.x + halfWidth &&
                            std::abs(b.center.y - eye.y) < b.extents.y + halfHeight;
        if (onView && r->sprite()->texture()->hasLoader()) return false;
    }
    return true;
}

void BM_TelescopeOpening(benchmark::State& state, bool gl, Vec2i size) {
    std::unique_ptr<GlWindow> window;
    if (gl) {
        window = std::make_unique<GlWindow>(size);
        if (!window->target()) {
            state.SkipWithError("no GL window (run under a display)");
            return;
        }
    }
    PlayRun run(size, window ? window->target() : nullptr);
    run.show(kHub, 5);
    const std::vector<Object*> icons = hubIcons(run.screen(kHub));
    const auto icon = std::find_if(icons.begin(), icons.end(), [](const Object* o) {
        return o->name().ends_with(kScreens[kTelescope].name);
    });
    if (icon == icons.end()) {
        state.SkipWithError("no telescope icon on the hub");
        return;
    }
    const Vec2 at((*icon)->transform().position());
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    std::vector<double> hub, press, lift;
    for (auto _ : state) {
        const auto before = Clock::now();
        run.frame();
        const auto t0 = Clock::now();
        hub.push_back(ms(t0 - before));
        run.touch(at, true);
        const auto t1 = Clock::now();
        run.touch(at, false);
        const auto t2 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
        press.push_back(ms(t1 - t0));
        lift.push_back(ms(t2 - t1));
        if (Game::game != kTelescope || !drawnWhole(run.screen(kTelescope))) {
            state.SkipWithError("the tap did not show the telescope whole");
            return;
        }
        run.show(kHub, 3);
    }
    state.counters["hub_ms"] = median(hub);
    state.counters["press_ms"] = median(press);
    state.counters["lift_ms"] = median(lift);
}

void BM_Frame(benchmark::State& state, int screen, Vec2i size) {
    PlayRun run(size);
    run.show(kHub, 2);
    run.show(screen, 10);
    for (auto _ : state) run.frame();
}

// Per screen: the texels of the textures its sprites draw now against the screen pixels those
// sprites cover (each texture once, at its largest), the worst screen in `worst`.
void BM_PixelRatio(benchmark::State& state, Vec2i size) {
    PlayRun run(size);
    double worst = 0;
    for (auto _ : state) {
        for (int s = 0; s < int(kScreens.size()); ++s) {
            run.show(kHub, 2);
            run.show(s, 3);
            const Camera* cam = Camera::main();
            const Rect px = cam->pixelRect();
            const double perUnit = px.height / (2.0 * cam->orthographicSize());
            std::map<const Texture*, double> covered;
            Object* root = Object::find("Game")->findChild(kScreens[std::size_t(s)].name);
            for (const SpriteRenderer* r : root->getComponentsInChildren<SpriteRenderer>()) {
                if (!r->sprite() || !r->sprite()->texture()) continue;
                const Texture* t = r->sprite()->texture().get();
                if (!t->isLoaded()) continue;
                const Vec3 extent = r->bounds().size();
                double& area = covered[t];
                area = std::max(area, double(extent.x) * extent.y * perUnit * perUnit);
            }
            double texels = 0, pixels = 0;
            for (const auto& [t, area] : covered) {
                texels += double(t->width()) * t->height();
                pixels += area;
            }
            const double ratio = pixels > 0 ? texels / pixels : 0;
            state.counters[std::string(kScreens[std::size_t(s)].name)] = ratio;
            worst = std::max(worst, ratio);
        }
    }
    state.counters["worst"] = worst;
}

void registerAll() {
    for (Vec2i size : kSizes)
        benchmark::RegisterBenchmark(("BM_Walk/" + sizeName(size)).c_str(), BM_Walk, size)
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    for (Vec2i size : kSizes)
        for (bool gl : {false, true})
            benchmark::RegisterBenchmark(
                ("BM_TelescopeOpening/" + std::string(gl ? "gl" : "software") + "/" +
                 sizeName(size))
                    .c_str(),
                BM_TelescopeOpening, gl, size)
                ->Iterations(5)
                ->Repetitions(3)
                ->ReportAggregatesOnly(true)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    for (Vec2i size : {kSizes[0], Vec2i(1920, 1080), kSizes[1]})
        for (int screen : {kHub, kTelescope})
            benchmark::RegisterBenchmark(
                ("BM_Frame/" + std::string(kScreens[screen].name) + "/" + sizeName(size)).c_str(),
                BM_Frame, screen, size)
                ->Iterations(60)
                ->Repetitions(3)
                ->ReportAggregatesOnly(true)
                ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_PixelRatio/" + sizeName(kSmallScreen)).c_str(), BM_PixelRatio,
                                 kSmallScreen)
        ->Iterations(1);
}

void printGoals(const RatioReporter& reporter) {
    for (Vec2i size : kSizes) {
        const std::string sz = sizeName(size);
        const std::string walk = "BM_Walk/" + sz + "/";
        if (const double peak = reporter.counter(walk, "peak_MB"); peak > 0)
            std::printf(
                "%s walk: peak %.1f MB (goal <= %d MB); at the hub after %d rounds "
                "%.1f MB vs %.1f MB after 1 = %.2fx (goal <= 1.1x)\n",
                sz.c_str(), peak, size.x > 2000 ? 160 : 100, kRounds,
                reporter.counter(walk, "hub_round8_MB"), reporter.counter(walk, "hub_round1_MB"),
                reporter.counter(walk, "rounds_ratio"));
        for (const char* renderer : {"software", "gl"}) {
            const std::string run = "BM_TelescopeOpening/" + std::string(renderer) + "/" + sz + "/";
            if (const double ms = reporter.time(run); ms > 0)
                std::printf(
                    "%s telescope opening (press and lift), %s: %.1f ms (goal <= 50 ms); the "
                    "press's frame %.2f ms vs a hub frame %.2f ms\n",
                    sz.c_str(), renderer, ms, reporter.counter(run, "press_ms"),
                    reporter.counter(run, "hub_ms"));
        }
    }
    for (Vec2i size : {kSizes[0], Vec2i(1920, 1080), kSizes[1]}) {
        const std::string sz = sizeName(size);
        const double hub = reporter.time("BM_Frame/Hub/" + sz + "/");
        const double telescope = reporter.time("BM_Frame/Telescope/" + sz + "/");
        if (hub > 0)
            std::printf("%s steady frame: telescope %.2f ms vs hub %.2f ms = %.2fx (goal <= 2x)\n",
                        sz.c_str(), telescope, hub, telescope / hub);
    }
    if (const double worst =
            reporter.counter("BM_PixelRatio/" + sizeName(kSmallScreen) + "/", "worst");
        worst > 0)
        std::printf("%s decoded art vs the pixels it covers, worst screen: %.2fx (goal <= 1.2x)\n",
                    sizeName(kSmallScreen).c_str(), worst);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--walk") == 0)
        return walk({std::atoi(argv[2]), std::atoi(argv[3])});
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    registerAll();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printGoals(reporter);
    benchmark::Shutdown();
    return 0;
}
