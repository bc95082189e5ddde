// Start-up: the whole process of `bramblecove --headless --frames 1`, with --skip-intro (the play
// scene) or --demo (no screenshot, so the dummy video driver and no drawing; one frame runs)
// against the bare SDL program (StartupBareSdl.cpp), run in turn as child processes. Time is wall time from
// spawn to reaping; peak RSS is the child's own (wait4), which cannot read below this
// program's RSS at the spawn (printed as floor_MB). Mapped shared libraries are counted once
// per program, in a run of its own, as it exits after its frame (held at ptrace's exit stop,
// its address space still whole). Reports medians and their ratios.
#include <benchmark/benchmark.h>

#include "support/RatioReporter.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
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

// Distinct shared-object files in a process's maps.
int sharedLibraries(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> files;
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.find('/');
        if (slash == std::string::npos) continue;
        const std::string file = line.substr(slash);
        if (file.find(".so") != std::string::npos) files.insert(file);
    }
    return static_cast<int>(files.size());
}

// The shared libraries a program has mapped when it exits; -1 when it cannot be traced.
int librariesAtExit(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (pid < 0) return -1;
    int count = -1;
    int status = 0;
    waitpid(pid, &status, 0);  // stopped at the exec
    ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXIT));
    ptrace(PTRACE_CONT, pid, nullptr, nullptr);
    while (waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) {
        int pass = WSTOPSIG(status);
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            count = sharedLibraries(pid);
            pass = 0;
        }
        ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(pass)));
    }
    return count;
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
    args.push_back(demo ? "--demo" : "--skip-intro");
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
    const int engineLibs = librariesAtExit(args);
    const int bareLibs = librariesAtExit({BC_BARE_SDL});
    state.counters["engine_libs"] = engineLibs;
    state.counters["bare_libs"] = bareLibs;
    state.counters["libs_ratio"] = bareLibs > 0 ? double(engineLibs) / bareLibs : 0;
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
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* scene : {"demo", "play"}) {
        const std::string run = std::string("startup/") + scene + "/";
        const auto c = [&](const char* name) { return reporter.counter(run, name); };
        if (c("bare_ms") <= 0) continue;
        std::printf(
            "%s scene, against bare SDL: start to first frame %.0f ms (%.1fx), peak RSS %.1f MB "
            "(%.1fx), shared libraries %.0f against %.0f (%.2fx)\n",
            scene, c("engine_ms"), c("time_ratio"), c("engine_rss_MB"), c("rss_ratio"),
            c("engine_libs"), c("bare_libs"), c("libs_ratio"));
    }
}
