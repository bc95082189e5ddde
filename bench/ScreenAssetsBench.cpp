// The play scene's art, loaded per screen at the window's density ("now") against how it
// loaded before ("today": every screen's art decoded at start from art/, blended, CPU pixels
// kept; kit::AssetCache's plain mode), in the same run:
//  - BM_Walk/<mode>/<size>: a child process opens every screen with drawn frames and comes
//    back to the hub; peak RSS, RSS at start (the opening drawn) and back at the hub.
//  - BM_Frame/<mode>/<screen>/<size>: one drawn steady frame of a screen.
// After the table, now / today ratios.
#include <benchmark/benchmark.h>

#include "app/Game.h"
#include "app/GameModel.h"
#include "content/PlayScene.h"
#include "kit/AssetCache.h"
#include "platform/backend/EngineSystems.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/Platform.h"
#include "support/RatioReporter.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the play scene headless under two asset modes and compares memory and frame time. Both
// kinds of benchmark go through PlayRun, which owns the engine and switches screens. BM_Walk
// launches this program again so that walk() has a fresh process, since a process's peak memory
// never goes down; it reads three figures from the child's output. BM_Frame builds a PlayRun in
// the parent and times its frames. registerAll composes the benchmark names, and main composes the
// same names again to look up results for the ratios.
constexpr Vec2i kSizes[] = {{1280, 720}, {2560, 1440}};
// The index is the mode used throughout: 0 is today, 1 is now. The words also appear in benchmark
// names and on the child's command line, where main compares against "today".
const char* const kModes[] = {"today", "now"};

std::string sizeName(Vec2i s) { return std::to_string(s.x) + "x" + std::to_string(s.y); }

// A headless engine with the play scene, as the executable runs it.
class PlayRun {
public:
    PlayRun(Vec2i size, bool today) : engine_(config(size)) {
        // These statics outlive a PlayRun, and BM_Frame builds many in one process, so each run
        // puts them back to -1 first.
        Game::game = -1;
        GameModel::game = GameModel::lastGame = -1;
        // The cache is shared by the whole process, so its mode is set before the scene that uses
        // it loads.
        kit::AssetCache::get().setPlain(today);
        // The process id keeps the data of a walking child apart from that of its parent.
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("bramblecove-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dataDir_);
        EngineSystemsSetup setup;
        setup.platform = std::make_unique<Platform>(Platform::testParts(BC_ASSETS, dataDir_));
        setup.audio.mode = AudioDevice::Mode::Silent;
        render_ = &addEngineSystems(engine_, std::move(setup));
        render_->setDrawEveryFrame(true);
        engine_.scenes().registerScene(2, "Play", [](Scene& s) { buildPlayScene(s, {}); });
        engine_.scenes().loadScene(2);
        engine_.frame();
        // The lookup follows the first frame, once the scene is up; show() uses the pointer
        // unchecked.
        game_ = Object::find("Game")->getComponent<Game>();
    }
    // This body runs before the members are destroyed, so the cache is emptied while the engine
    // still exists. The error_code overload keeps a failed removal from throwing out of the
    // destructor.
    ~PlayRun() {
        kit::AssetCache::get().reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    void show(int screen, int frames) {
        game_->selectGame(screen);
        for (int i = 0; i < frames; ++i) engine_.frame();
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

// The child's side of BM_Walk: prints "start peak hub" in MB.
int walk(bool today, Vec2i size) {
    PlayRun run(size, today);
    run.show(0, 2);
    const double start = residentMb();
    // Screens 0 and 1 are the opening and the hub, so the walk starts at 2 and passes through the
    // hub before each screen.
    for (int s = 2; s < int(kScreens.size()); ++s) {
        run.show(1, 2);
        run.show(s, 3);
    }
    run.show(1, 3);
    const double hub = residentMb();
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    // Linux gives ru_maxrss in kilobytes, so 102400 prints as 100. It covers the process's whole
    // life, including the time before the start figure was taken.
    std::printf("%f %f %f\n", start, double(self.ru_maxrss) / 1024.0, hub);
    return 0;
}

// Sorts its own copy. Five values give the third smallest, an even count gives the upper of the
// middle two, and an empty list gives 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_Walk(benchmark::State& state, int mode, Vec2i size) {
    std::vector<double> start, peak, hub;
    for (auto _ : state) {
        // The link is resolved here because popen runs the command through a shell, where
        // /proc/self/exe would name the shell instead.
        const std::string cmd = std::filesystem::read_symlink("/proc/self/exe").string() +
                                " --walk " + std::string(kModes[mode]) + " " +
                                std::to_string(size.x) + " " + std::to_string(size.y) +
                                " 2>/dev/null";
        FILE* child = popen(cmd.c_str(), "r");
        double s = 0, p = 0, h = 0;
        // Fewer than three numbers means the child failed, and the whole benchmark is abandoned
        // rather than averaged over partial data.
        if (!child || std::fscanf(child, "%lf %lf %lf", &s, &p, &h) != 3) {
            state.SkipWithError("the walk did not report");
            if (child) pclose(child);
            return;
        }
        pclose(child);
        start.push_back(s);
        peak.push_back(p);
        hub.push_back(h);
    }
    state.counters["start_MB"] = median(start);
    state.counters["peak_MB"] = median(peak);
    state.counters["hub_MB"] = median(hub);
    // This divides one median by the other, so the two may come from different walks: 90 MB over
    // 75 MB gives 1.2.
    state.counters["hub_vs_start"] = median(hub) / median(start);
}

void BM_Frame(benchmark::State& state, int mode, int screen, Vec2i size) {
    PlayRun run(size, mode == 0);
    // Loading the screen and its first ten frames stay outside the timed loop, which leaves only
    // steady frames to measure.
    run.show(screen, 10);
    for (auto _ : state) run.frame();
}

void registerAll() {
    for (Vec2i size : kSizes)
        for (int mode : {0, 1})
            benchmark::RegisterBenchmark(
                ("BM_Walk/" + std::string(kModes[mode]) + "/" + sizeName(size)).c_str(), BM_Walk,
                mode, size)
                ->Iterations(5)
                ->Unit(benchmark::kMillisecond);
    // The mode is the innermost loop, so both modes of a screen are registered side by side and
    // compared under similar machine load.
    for (Vec2i size : kSizes)
        for (int screen = 0; screen < int(kScreens.size()); ++screen)
            for (int mode : {0, 1})
                benchmark::RegisterBenchmark(("BM_Frame/" + std::string(kModes[mode]) + "/" +
                                              kScreens[screen].name + "/" + sizeName(size))
                                                 .c_str(),
                                             BM_Frame, mode, screen, size)
                    ->Iterations(60)
                    ->Repetitions(3)
                    ->ReportAggregatesOnly(true)
                    ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    // The child's role is settled before the benchmark library sees the arguments, as it would
    // reject --walk. The count of 5 includes the program name.
    if (argc == 5 && std::strcmp(argv[1], "--walk") == 0)
        return walk(std::strcmp(argv[2], "today") == 0, {std::atoi(argv[3]), std::atoi(argv[4])});
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    registerAll();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (Vec2i size : kSizes) {
        const std::string sz = sizeName(size);
        // The library appends settings to a name, as in BM_Walk/now/1280x720/iterations:5, so the
        // lookup passes the part up to that last slash.
        const auto walkOf = [&](int mode, const char* counter) {
            return reporter.counter("BM_Walk/" + std::string(kModes[mode]) + "/" + sz + "/",
                                    counter);
        };
        // Today's peak is the divisor below, so a size without a result, for instance one filtered
        // out on the command line, prints no walk line.
        if (walkOf(0, "peak_MB") > 0)
            std::printf(
                "%s walk: peak %.1f MB now / %.1f MB today = %.2fx (goal <= 100 MB); at the "
                "hub %.2fx its start now (goal <= 1.2x), %.2fx today\n",
                sz.c_str(), walkOf(1, "peak_MB"), walkOf(0, "peak_MB"),
                walkOf(1, "peak_MB") / walkOf(0, "peak_MB"), walkOf(1, "hub_vs_start"),
                walkOf(0, "hub_vs_start"));
        for (const ScreenEntry& e : kScreens) {
            const auto frameOf = [&](int mode) {
                return reporter.time("BM_Frame/" + std::string(kModes[mode]) + "/" + e.name + "/" +
                                     sz + "/");
            };
            // The same guard per screen; 3 ms now over 6 ms today prints 0.50x, which just meets
            // the goal.
            if (frameOf(0) <= 0) continue;
            std::printf("%s %-12s frame: now / today = %.2fx (goal <= 0.5x)\n", sz.c_str(), e.name,
                        frameOf(1) / frameOf(0));
        }
    }
    benchmark::Shutdown();
    return 0;
}
