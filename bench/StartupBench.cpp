// Start-up against the bare SDL program (StartupBareSdl.cpp), both run in turn as child
// processes in the same configuration:
//  - drawn/<video>_<renderer>/<size>: the play scene as the executable opens it after the splash
//    (`--skip-intro`) in a window, to its first presented frame. "dummy" is SDL's dummy video
//    driver (no display; the software renderer draws into memory), "x11" a window on an Xvfb
//    server this program starts, with the software or the OpenGL renderer (Mesa's llvmpipe).
//    Time is from the spawn to the return of the first SDL_RenderPresent, and the peak RSS and
//    the mapped shared libraries are read at that moment, by StartupProbe.c preloaded into both.
//  - headless/<scene>: `--headless --frames 1` of the demo or the play scene (nothing drawn) to
//    the exit, its peak RSS from wait4 (which reads no lower than this program's own RSS at the
//    spawn, printed as floor_MB).
// Reports medians and their ratios. BC_STARTUP_GAME names another build's executable to measure in
// place of this build's (its assets beside it); BC_STARTUP_BEFORE names one to measure as well, in
// turn with the others in the same run (its medians as before_ms and before_rss_MB), for figures
// before and after a change side by side.
#include <benchmark/benchmark.h>

#include "support/RatioReporter.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Sample {
    double ms = 0;
    double peakMb = 0;
    int libraries = 0;
};

double monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

// The environment with `changes` ("NAME=value") replacing or adding entries.
std::vector<std::string> environment(const std::vector<std::string>& changes) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        const bool replaced = std::any_of(changes.begin(), changes.end(), [&](const auto& c) {
            return c.compare(0, name.size() + 1, name + "=") == 0;
        });
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), changes.begin(), changes.end());
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Runs a program to its end. With `probe`, the sample is the first frame's as the preloaded
// probe reports it (nullopt when it reports none); else the whole run's.
std::optional<Sample> runOnce(std::vector<std::string> args, std::vector<std::string> env,
                              bool probe) {
    int fds[2] = {-1, -1};
    if (probe) {
        if (pipe(fds) != 0) return std::nullopt;
        env.push_back("LD_PRELOAD=" BC_STARTUP_PROBE);
        env.push_back("BC_FIRST_FRAME_FD=" + std::to_string(fds[1]));
    }
    std::vector<std::string> envp = environment(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (probe) posix_spawn_file_actions_addclose(&actions, fds[0]);
    const double t0 = monotonicNs();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, pointers(args).data(),
                                    pointers(envp).data());
    posix_spawn_file_actions_destroy(&actions);
    if (probe) close(fds[1]);
    std::optional<Sample> s;
    if (spawned == 0) {
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        const double t1 = monotonicNs();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "%s failed\n", args[0].c_str());
        } else if (!probe) {
            s = Sample{(t1 - t0) / 1e6, double(usage.ru_maxrss) / 1024.0, 0};
        }
        char line[128] = {};
        if (probe && read(fds[0], line, sizeof line - 1) > 0) {
            long long ns = 0;
            long kb = 0;
            int libraries = 0;
            if (std::sscanf(line, "%lld %ld %d", &ns, &kb, &libraries) == 3)
                s = Sample{(double(ns) - t0) / 1e6, double(kb) / 1024.0, libraries};
        }
    }
    if (probe) close(fds[0]);
    return s;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// An Xvfb server for the windowed runs, started on first use and stopped at exit.
class Xvfb {
public:
    static const char* display() {
        static Xvfb server;
        return server.display_.empty() ? nullptr : server.display_.c_str();
    }

private:
    Xvfb() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "2560x1440x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char number[16] = {};
        if (pid_ > 0 && read(fds[0], number, sizeof number - 1) > 0)
            display_ = ":" + std::string(number, std::strcspn(number, "\n"));
        close(fds[0]);
    }
    ~Xvfb() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    pid_t pid_ = -1;
    std::string display_;
};

std::string game() {
    const char* other = std::getenv("BC_STARTUP_GAME");
    return other && *other ? other : BC_BRAMBLECOVE;
}

// The other build measured beside this one, if any.
std::optional<std::string> before() {
    const char* other = std::getenv("BC_STARTUP_BEFORE");
    if (!other || !*other) return std::nullopt;
    return std::string(other);
}

std::filesystem::path dataDir() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() /
                 ("bramblecove-startup-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

// Runs the game and the bare program in turn, each iteration, and reports the medians.
struct Program {
    std::vector<std::string> args;
    std::vector<std::string> env;
};
void compare(benchmark::State& state, const Program& game, const Program& bare, bool probe) {
    std::vector<Sample> engineRuns, bareRuns, beforeRuns;
    Program earlier = game;
    if (const auto other = before()) earlier.args[0] = *other;
    for (auto _ : state) {
        const auto e = runOnce(game.args, game.env, probe);
        const auto b = runOnce(bare.args, bare.env, probe);
        const auto p = before() ? runOnce(earlier.args, earlier.env, probe) : e;
        if (!e || !b || !p) {
            state.SkipWithError(probe ? "a run drew no frame" : "a run failed");
            return;
        }
        engineRuns.push_back(*e);
        bareRuns.push_back(*b);
        beforeRuns.push_back(*p);
        state.SetIterationTime(e->ms / 1e3);
    }
    auto med = [](const std::vector<Sample>& v, double Sample::*field) {
        std::vector<double> x;
        for (const Sample& s : v) x.push_back(s.*field);
        return median(x);
    };
    if (before()) {
        state.counters["before_ms"] = med(beforeRuns, &Sample::ms);
        state.counters["before_rss_MB"] = med(beforeRuns, &Sample::peakMb);
    }
    const double engineMs = med(engineRuns, &Sample::ms), bareMs = med(bareRuns, &Sample::ms);
    const double engineMb = med(engineRuns, &Sample::peakMb);
    const double bareMb = med(bareRuns, &Sample::peakMb);
    state.counters["engine_ms"] = engineMs;
    state.counters["bare_ms"] = bareMs;
    state.counters["time_ratio"] = bareMs > 0 ? engineMs / bareMs : 0;
    state.counters["engine_rss_MB"] = engineMb;
    state.counters["bare_rss_MB"] = bareMb;
    state.counters["rss_ratio"] = bareMb > 0 ? engineMb / bareMb : 0;
    if (probe) {
        state.counters["engine_libs"] = engineRuns.front().libraries;
        state.counters["bare_libs"] = bareRuns.front().libraries;
    }
}

// The play scene to its first drawn frame, in a window of `size`.
void drawn(benchmark::State& state, const char* video, const char* renderer, const char* size) {
    std::vector<std::string> env{std::string("SDL_RENDER_DRIVER=") + renderer};
    if (std::strcmp(video, "x11") == 0) {
        const char* display = Xvfb::display();
        if (!display) {
            state.SkipWithError("no Xvfb to open a window on");
            return;
        }
        env.push_back("SDL_VIDEODRIVER=x11");
        env.push_back(std::string("DISPLAY=") + display);
    } else {
        env.push_back("SDL_VIDEODRIVER=dummy");
    }
    compare(
        state,
        {{game(), "--skip-intro", "--frames", "1", "--size", size, "--data-dir", dataDir()}, env},
        {{BC_BARE_SDL, size}, env}, true);
}

// `--headless --frames 1` to the exit, nothing drawn.
void headless(benchmark::State& state, const char* scene) {
    compare(state, {{game(), "--headless", "--frames", "1", scene, "--data-dir", dataDir()}, {}},
            {{BC_BARE_SDL}, {"SDL_VIDEODRIVER=dummy", "SDL_RENDER_DRIVER=software"}}, false);
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    state.counters["floor_MB"] = double(self.ru_maxrss) / 1024.0;
}

constexpr int kIterations = 15;

struct Drawn {
    const char* video;
    const char* renderer;
    const char* size;
};
constexpr Drawn kDrawn[] = {
    {"dummy", "software", "1280x720"}, {"dummy", "software", "2400x1080"},
    {"x11", "software", "1280x720"},   {"x11", "software", "2400x1080"},
    {"x11", "opengl", "1280x720"},     {"x11", "opengl", "2400x1080"},
};
const char* const kHeadless[] = {"demo", "play"};

std::vector<std::string> registerRuns() {
    std::vector<std::string> names;
    auto configure = [](benchmark::internal::Benchmark* b) {
        b->Iterations(kIterations)->UseManualTime()->Unit(benchmark::kMillisecond);
    };
    for (const Drawn& d : kDrawn) {
        names.push_back(std::string("drawn/") + d.video + "_" + d.renderer + "/" + d.size);
        configure(benchmark::RegisterBenchmark(names.back().c_str(), [d](benchmark::State& s) {
            drawn(s, d.video, d.renderer, d.size);
        }));
    }
    for (const char* scene : kHeadless) {
        names.push_back(std::string("headless/") + scene);
        const char* option = std::strcmp(scene, "demo") == 0 ? "--demo" : "--skip-intro";
        configure(benchmark::RegisterBenchmark(
            names.back().c_str(), [option](benchmark::State& s) { headless(s, option); }));
    }
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> runs = registerRuns();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nagainst bare SDL (medians):\n");
    for (const std::string& run : runs) {
        const std::string prefix = run + "/";
        const auto c = [&](const char* name) { return reporter.counter(prefix, name); };
        if (c("bare_ms") <= 0) continue;
        std::printf("  %-32s %6.1f vs %5.1f ms (%.1fx)  peak RSS %6.1f vs %5.1f MB (%.2fx)",
                    run.c_str(), c("engine_ms"), c("bare_ms"), c("time_ratio"), c("engine_rss_MB"),
                    c("bare_rss_MB"), c("rss_ratio"));
        if (c("bare_libs") > 0)
            std::printf("  libraries %.0f vs %.0f", c("engine_libs"), c("bare_libs"));
        if (c("before_ms") > 0)
            std::printf("  before: %.1f ms (%.1fx), %.1f MB (%.2fx)", c("before_ms"),
                        c("before_ms") / c("bare_ms"), c("before_rss_MB"),
                        c("before_rss_MB") / c("bare_rss_MB"));
        std::printf("\n");
    }
    std::error_code ec;
    std::filesystem::remove_all(dataDir(), ec);
}
