// The audio device's output latency with our periods against OpenAL Soft's defaults (goal: ours
// at most 0.25 x the defaults), and what play() and a clip load cost.
//
// OpenAL Soft reads its config once per process, so each latency is measured in a child process
// of this program (run with --measure-ours or --measure-defaults). Without a sound card both are
// measured on OpenAL's null backend, whose reported latency follows the same period settings.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"

#include <AL/alc.h>
#include <AL/alext.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// One executable plays two roles, and main picks between them from the first argument. Started
// with a measuring flag, it opens one device, prints a single RESULT line and exits; otherwise it
// runs the registered benchmarks. BM_OutputLatency launches this same executable through
// measureInChild, once per configuration, and parses that line back from a pipe. The play and clip
// load benchmarks need no child and work in the parent itself.
extern char** environ;

namespace {
const std::string kTone = std::string(BC_TEST_DATA) + "/audio/tone.wav";

struct Latency {
    double milliseconds = 0;
    int frequency = 0;
    int periodFrames = 0;
    std::string device;
};

// --- child side: one measurement, printed as "RESULT <ns> <Hz> <period> <device name>" --------

int printResult(long long nanoseconds, int frequency, int period, const std::string& name) {
    // The name goes last because it may contain spaces: the parent reads three numbers and then
    // takes the rest of the line.
    std::printf("RESULT %lld %d %d %s\n", nanoseconds, frequency, period, name.c_str());
    return 0;
}

int measureOurs() {
    Log::setConsoleLevel(LogLevel::Error);
    AudioDevice device(AudioDevice::Config{AudioDevice::Mode::Output});
    const auto latency = device.outputLatency();
    // Exit status 1 is how a child says it has no figure; measureInChild turns it into nullopt.
    if (!latency) return 1;
    // Seconds become whole nanoseconds, so 0.02 s is printed as 20000000 and the parent shows 20
    // ms.
    return printResult(static_cast<long long>(*latency * 1e9), device.frequency(),
                       device.periodFrames(), device.deviceName());
}

int measureDefaults() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return 1;
    ALCcontext* context = alcCreateContext(device, nullptr);
    alcMakeContextCurrent(context);
    // The latency query is an extension, so its entry point is looked up at run time and may be
    // null.
    auto getInteger64 =
        reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(device, "alcGetInteger64vSOFT"));
    ALCint64SOFT nanoseconds = 0;
    ALCint frequency = 0, refresh = 0;
    if (getInteger64) getInteger64(device, ALC_DEVICE_LATENCY_SOFT, 1, &nanoseconds);
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
    alcGetIntegerv(device, ALC_REFRESH, 1, &refresh);
    const ALCchar* name = alcGetString(device, ALC_ALL_DEVICES_SPECIFIER);
    // ALC_REFRESH counts mixing updates a second, so the period is the quotient: 48000 Hz at 50
    // updates gives 960 frames. A refresh of 0 gives period 0 instead of a division by zero.
    const int result =
        printResult(nanoseconds, frequency, refresh ? frequency / refresh : 0, name ? name : "?");
    // Teardown order matters: the context stops being current before it is destroyed, and the
    // device that owns it closes last.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    // Without the extension the printed latency is a meaningless 0. The failing status makes the
    // parent discard the line, since it checks the status before parsing.
    return getInteger64 ? result : 1;
}

// --- parent side ---------------------------------------------------------------------------------

/// Runs this program with `flag` and the environment minus any user OpenAL config, plus `extra`.
std::optional<Latency> measureInChild(const char* flag, const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        // The compared lengths, 12 and 15, include the equals sign, so a variable whose name
        // merely starts the same way is kept.
        if (std::strncmp(*e, "ALSOFT_CONF=", 12) != 0 &&
            std::strncmp(*e, "ALSOFT_DRIVERS=", 15) != 0) {
            env.emplace_back(*e);
        }
    }
    // The extras go in after the filter, so an ALSOFT_DRIVERS passed here is the only one the
    // child sees.
    env.insert(env.end(), extra.begin(), extra.end());
    env.emplace_back("ALSOFT_LOGLEVEL=0");
    std::vector<char*> envp;
    // These pointers lead into the strings of env, which must not grow or change from here until
    // the spawn.
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stdout becomes the pipe's write end, and its stderr is dropped so that library
    // messages stay out of the benchmark's output.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string self = "/proc/self/exe";
    std::string arg = flag;
    char* argv[] = {self.data(), arg.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to close its own write end before reading, or read() would never report end
    // of file and the loop below would hang.
    close(out[1]);
    std::string text;
    char buffer[256];
    // The pipe is drained before waitpid, so a child with much output cannot block on a full pipe
    // while the parent waits for it. After a failed spawn no writer is left and the loop ends at
    // once.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, std::size_t(n));
    close(out[0]);
    int status = 0;
    // The spawn result is tested first because pid means nothing when the spawn failed.
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    // Searching for the marker skips anything else printed to stdout before it; the 7 below is the
    // marker's length, space included.
    const auto at = text.find("RESULT ");
    if (at == std::string::npos) return std::nullopt;
    std::istringstream in(text.substr(at + 7));
    long long nanoseconds = 0;
    Latency l;
    in >> nanoseconds >> l.frequency >> l.periodFrames;
    std::getline(in >> std::ws, l.device);
    l.milliseconds = static_cast<double>(nanoseconds) * 1e-6;
    return l;
}

void BM_OutputLatency(benchmark::State& state) {
    std::optional<Latency> ours, defaults;
    for (auto _ : state) {
        std::vector<std::string> env;
        ours = measureInChild("--measure-ours", env);
        defaults = measureInChild("--measure-defaults", env);
        // One failure repeats both measurements on the null backend, so the ratio never mixes two
        // backends.
        if (!ours || !defaults) {  // no sound card: OpenAL's null backend
            env = {"ALSOFT_DRIVERS=null"};
            ours = measureInChild("--measure-ours", env);
            defaults = measureInChild("--measure-defaults", env);
        }
    }
    // The defaults' latency is the divisor of the ratio, so zero counts as no result.
    if (!ours || !defaults || defaults->milliseconds <= 0) {
        state.SkipWithError("no OpenAL device reports its latency");
        return;
    }
    state.SetLabel(ours->device);
    state.counters["ours_ms"] = ours->milliseconds;
    state.counters["defaults_ms"] = defaults->milliseconds;
    // For example, 5 ms against 20 ms gives 0.25, which just meets the goal.
    state.counters["ratio"] = ours->milliseconds / defaults->milliseconds;
    state.counters["ours_period"] = ours->periodFrames;
    state.counters["defaults_period"] = defaults->periodFrames;
    state.counters["hz"] = ours->frequency;
}
BENCHMARK(BM_OutputLatency)->Iterations(1)->Unit(benchmark::kMillisecond);

// play() on a loaded clip: no decoding, only OpenAL source calls (loopback device).
void BM_Play(benchmark::State& state) {
    Log::setConsoleLevel(LogLevel::Error);
    Engine engine(Engine::Config{1.f / 60.f});
    auto& device = engine.addSystem(std::make_unique<AudioDevice>(
        AudioDevice::Config{AudioDevice::Mode::Loopback, 0, 256, 2, false}));
    auto* source = Object::create("Sound")->addComponent<AudioSource>(AudioClip::load(kTone));
    if (!device.isOpen() || !source->clip()) {
        state.SkipWithError("no loopback device or clip");
        return;
    }
    for (auto _ : state) {
        source->play();
        benchmark::DoNotOptimize(source->isPlaying());
    }
}
BENCHMARK(BM_Play)->Unit(benchmark::kMicrosecond);

// Decoding a 0.5 s clip, the work play() never does.
void BM_ClipLoad(benchmark::State& state) {
    Log::setConsoleLevel(LogLevel::Error);
    for (auto _ : state) benchmark::DoNotOptimize(AudioClip::load(kTone));
}
BENCHMARK(BM_ClipLoad)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv) {
    // The flags are handled before the benchmark library starts, so a measuring child never runs
    // benchmarks or spawns children of its own.
    if (argc > 1 && std::strcmp(argv[1], "--measure-ours") == 0) return measureOurs();
    if (argc > 1 && std::strcmp(argv[1], "--measure-defaults") == 0) return measureDefaults();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
