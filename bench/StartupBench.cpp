// Start-up: the whole process of `bramblecove --headless --frames 1` (no screenshot, so the
// dummy video driver and no drawing; one frame runs) against the
// bare SDL program (StartupBareSdl.cpp), run in turn as child processes. Time is wall time from
// spawn to reaping; peak RSS is the child's own (wait4), which cannot read below this
// program's RSS at the spawn (printed as floor_MB). Reports medians and their ratios.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace {
struct Sample {
    double seconds = 0;
    long peakKb = 0;
};

Sample runOnce(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    Sample s;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        s.peakKb = usage.ru_maxrss;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            std::fprintf(stderr, "%s failed\n", argv[0]);
    }
    posix_spawn_file_actions_destroy(&actions);
    return s;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The engine's own start-up is measured on the demo scene; the play scene adds the game's
// content (every screen's art and both music tracks are loaded with the scene).
void startup(benchmark::State& state, bool demo) {
    std::vector<double> engineT, bareT, engineRss, bareRss;
    std::vector<std::string> args{BC_BRAMBLECOVE, "--headless", "--frames", "1"};
    if (demo) args.push_back("--demo");
    for (auto _ : state) {
        const Sample e = runOnce(args);
        const Sample b = runOnce({BC_BARE_SDL});
        engineT.push_back(e.seconds);
        bareT.push_back(b.seconds);
        engineRss.push_back(double(e.peakKb));
        bareRss.push_back(double(b.peakKb));
        state.SetIterationTime(e.seconds);
    }
    state.counters["engine_ms"] = median(engineT) * 1e3;
    state.counters["bare_ms"] = median(bareT) * 1e3;
    state.counters["time_ratio"] = median(engineT) / median(bareT);
    state.counters["engine_rss_MB"] = median(engineRss) / 1024.0;
    state.counters["bare_rss_MB"] = median(bareRss) / 1024.0;
    state.counters["rss_ratio"] = median(engineRss) / median(bareRss);
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    state.counters["floor_MB"] = double(self.ru_maxrss) / 1024.0;
}
}  // namespace

BENCHMARK_CAPTURE(startup, demo, true)
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(startup, play, false)
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
