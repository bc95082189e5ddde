/*
 * Turns argv into a checked RunOptions, or into help text or a one-line error with an exit code.
 * CLI11 first collects the values, mostly as raw text; the helpers then convert and range-check
 * them, throwing Invalid at the first value they refuse. CommandLine::parse catches that and
 * CLI11's own parse exceptions, so a bad argument reaches the caller as a Result. The order inside
 * parse matters: the frame time, seconds and frames must be settled before the timed outputs are
 * compared with the run's length.
 */
#include "platform/backend/CommandLine.h"

#include "platform/backend/InputFile.h"
#include "platform/backend/NumberText.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <type_traits>

namespace fs = std::filesystem;

namespace {
// Carries the message for a refused value out of the helpers and out of parse's own checks. parse
// turns it into exit code 2; an exception that is neither this nor a CLI11 parse error would pass
// through to the caller.
struct Invalid : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An output file's folder must exist (an empty folder part is the working directory).
void checkOutputFolder(const fs::path& file, const char* what) {
    const fs::path folder = file.parent_path();
    // With an error code, is_directory answers false for a folder it cannot examine instead of
    // throwing filesystem_error, which parse does not catch. A bare "shot.png" has no folder part
    // and passes; "out/shot.png" needs "out" to exist.
    std::error_code ec;
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        throw Invalid(
            fmt::format("{} {}: folder {} does not exist", what, file.string(), folder.string()));
    }
}

// Numbers are checked here rather than by CLI11, so that NaN, infinity, negative counts and
// out-of-range values are refused and the error names the real bounds.
template <class T>
T parseNumber(const char* option, const std::string& text, T min, T max,
              std::string_view expected) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = fromChars(text.data(), end, value);
    // The whole text has to be consumed, so a number with anything after it, such as "10s", is
    // refused rather than cut short to 10.
    bool ok = ec == std::errc() && ptr == end;
    // NaN compares false with both bounds and would slip through the range test below, so
    // floating-point values must be finite first. The bounds themselves are accepted.
    if constexpr (std::is_floating_point_v<T>) ok = ok && std::isfinite(value);
    if (!ok || value < min || value > max) {
        throw Invalid(fmt::format("{} {}: expected {}", option, text, expected));
    }
    return value;
}

// N, or a screen's name in any case.
int parseScreen(const std::string& text, const std::vector<std::string>& names) {
    // Names are tried before numbers. The four-iterator form of std::equal also compares lengths,
    // so the start of a name does not match. The casts matter because std::tolower is undefined
    // for negative char values.
    const auto named = std::find_if(names.begin(), names.end(), [&](const std::string& name) {
        return std::equal(text.begin(), text.end(), name.begin(), name.end(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) ==
                   std::tolower(static_cast<unsigned char>(b));
        });
    });
    if (named != names.end()) return int(named - names.begin());
    // With an empty list last is -1, a range no number fits, so any text is refused.
    const int last = int(names.size()) - 1;
    return parseNumber<int>(
        "--screen", text, 0, last,
        fmt::format("a screen number from 0 to {} or a name ({})", last, fmt::join(names, ", ")));
}

constexpr int kMaxSide = RunOptions::kMaxSide;
constexpr double kMaxSeconds = RunOptions::kMaxSeconds;

// Splits at the first 'x' and needs each number to end exactly where its part ends. For "1280x720"
// the first read must stop at index 4 and the second at index 8; "1280x720x2" stops early at the
// second 'x' and is refused.
Vec2i parseSize(const std::string& s) {
    const auto x = s.find('x');
    int w = 0, h = 0;
    const char* b = s.data();
    const bool ok = x != std::string::npos && std::from_chars(b, b + x, w).ptr == b + x &&
                    std::from_chars(b + x + 1, b + s.size(), h).ptr == b + s.size();
    // This also catches what the pointer test lets through. A missing number ("1280x") or one too
    // large for int leaves its variable at the initial 0, which is below 1.
    if (!ok || w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) {
        throw Invalid(
            fmt::format("--size {}: expected WIDTHxHEIGHT, each from 1 to {} pixels, e.g. 1280x720",
                        s, kMaxSide));
    }
    return {w, h};
}

// SECONDS:PATH, for the outputs written during a run.
RunOptions::TimedFile parseTimedFile(const char* option, const std::string& s,
                                     const char* example) {
    // Only the first colon separates, so the path may hold more of them: "1.5:C:/shots/a.png"
    // gives 1.5 and "C:/shots/a.png". An empty path is refused by the colon + 1 test.
    const auto colon = s.find(':');
    double t = -1;
    if (colon == std::string::npos || colon + 1 >= s.size() ||
        fromChars(s.data(), s.data() + colon, t).ptr != s.data() + colon || !std::isfinite(t) ||
        t < 0 || t > kMaxSeconds) {
        throw Invalid(
            fmt::format("{} {}: expected SECONDS:PATH with seconds from 0 to {} (a day), "
                        "e.g. {}",
                        option, s, kMaxSeconds, example));
    }
    RunOptions::TimedFile file{t, fs::path(s.substr(colon + 1))};
    checkOutputFolder(file.path, option);
    return file;
}

// An override holds a few keys; anything near this size is not a settings file.
constexpr std::uintmax_t kMaxSettingsBytes = 1024 * 1024;

// A CLI11 validator reports a failure by returning a message; returning no text accepts the value.
// It runs during app.parse, so a refusal arrives as a CLI11 error, not as Invalid.
const CLI::Validator kNotEmpty(
    [](std::string& s) { return s.empty() ? std::string("expected a value, got \"\"") : ""; }, "");
}  // namespace

CommandLine::Result CommandLine::parse(int argc, const char* const* argv,
                                       const fs::path& defaultAssets,
                                       const std::vector<std::string>& screens) {
    Result result;
    RunOptions o;
    CLI::App app{
        "Bramblecove: a treehouse of mini-games for small children.\n"
        "Running, the replay and scene dump formats: docs/running.md",
        "bramblecove"};
    // The default is ordinary text and goes through parseSize like a size the user typed.
    std::string size = "1280x720";
    // Optional, so that an option left out can be told from one that was given, and text, so that
    // parseNumber and parseScreen do the converting instead of CLI11.
    std::optional<std::string> fixedDt, seed, seconds, frames, screen, inputFile, dumpScene,
        dataDir, settings, lang, assets;
    std::vector<std::string> shots, dumpsAt;
    app.add_flag("--headless", o.headless, "Run without a window or audio device");
    app.add_option("--size", size,
                   fmt::format("Screen size in pixels, WIDTHxHEIGHT, each 1 to {} (default "
                               "1280x720)",
                               kMaxSide));
    app.add_option("--fixed-dt", fixedDt,
                   "Seconds per frame, 0.000001 to 1 (headless default 1/60; windowed: real "
                   "time)");
    app.add_option("--seed", seed, "Seed of the random source, 0 or more (default 0)");
    auto* secOpt = app.add_option("--seconds", seconds,
                                  "Run that many seconds (up to 86400, a day), then exit 0");
    auto* frameOpt =
        app.add_option("--frames", frames, "Run that many frames (up to 5184000), then exit 0");
    // Giving both is an error, so at most one of them sets the length of the run.
    secOpt->excludes(frameOpt);
    app.add_option("--input", inputFile, "Touch replay file (see docs/running.md)")
        ->check(kNotEmpty);
    app.add_option("--screenshot", shots,
                   "SECONDS:PATH, a PNG of the frame at that time (repeatable)")
        ->check(kNotEmpty);
    app.add_option("--dump-scene", dumpScene, "Write the scene tree as JSON to PATH at exit")
        ->check(kNotEmpty);
    app.add_option("--dump-scene-at", dumpsAt,
                   "SECONDS:PATH, the scene tree as JSON after the frame at that time (repeatable)")
        ->check(kNotEmpty);
    app.add_option("--data-dir", dataDir, "Folder for saved data (default: the user's data folder)")
        ->check(kNotEmpty);
    app.add_option("--settings", settings, "Settings file overriding assets/settings.json")
        ->check(kNotEmpty);
    app.add_option("--lang", lang, "Device language code, e.g. en, es, pt")->check(kNotEmpty);
    app.add_option("--assets", assets, "Assets folder (default: assets next to the executable)")
        ->check(kNotEmpty);
    app.add_flag("--fullscreen", o.fullscreen, "Open the window full screen");
    app.add_flag("--demo", o.demo, "Open the engine demo scene");
    app.add_flag("--skip-intro", o.skipIntro,
                 "Open the play scene at once, without the splash and the loading scene");
    app.add_option("--screen", screen,
                   fmt::format("Open screen N (0 to {}) or NAME ({}) of the play scene after its "
                               "first frame",
                               screens.size() - 1, fmt::join(screens, ", ")));

    try {
        // Fills the variables bound above, including the flags written straight into o. Nothing
        // before this call may read them.
        app.parse(argc, argv);
        constexpr auto kMaxCount = std::numeric_limits<std::uint64_t>::max();
        o.size = parseSize(size);
        if (seed) {
            o.seed =
                parseNumber<std::uint64_t>("--seed", *seed, 0, kMaxCount,
                                           fmt::format("a whole number from 0 to {}", kMaxCount));
        }
        // A given value wins in either mode. Without one, a headless run gets 1/60 s, while a
        // windowed run keeps the field's default. This has to come before the run length is worked
        // out below.
        if (fixedDt) {
            o.fixedDeltaTime = float(parseNumber<double>("--fixed-dt", *fixedDt, 1e-6, 1,
                                                         "seconds per frame, from 0.000001 to 1"));
        } else if (o.headless) {
            o.fixedDeltaTime = 1.f / 60.f;
        }
        if (seconds) {
            o.seconds = parseNumber<double>(
                "--seconds", *seconds, 0, kMaxSeconds,
                fmt::format("a number of seconds from 0 to {} (a day)", kMaxSeconds));
        }
        if (frames) {
            o.frames = parseNumber<std::uint64_t>(
                "--frames", *frames, 0, RunOptions::kMaxFrames,
                fmt::format("a whole number of frames from 0 to {} (a day at 60 a second)",
                            RunOptions::kMaxFrames));
        }
        if (screen) o.screen = parseScreen(*screen, screens);
        for (const std::string& s : shots)
            o.screenshots.push_back(parseTimedFile("--screenshot", s, "1.5:shot.png"));
        for (const std::string& s : dumpsAt)
            o.sceneDumps.push_back(parseTimedFile("--dump-scene-at", s, "1.5:scene.json"));
        // An output after the end of a run of known length would never be written.
        std::optional<double> runLength = o.seconds;
        // Frames give a length in seconds only when the frame time is fixed: 90 frames at 1/60 s
        // last about 1.5 s. Otherwise the length stays unknown and the check below lets every time
        // through.
        if (o.frames && o.fixedDeltaTime > 0) runLength = double(*o.frames) * o.fixedDeltaTime;
        for (const auto& [option, files] : {std::pair{"--screenshot", &o.screenshots},
                                            std::pair{"--dump-scene-at", &o.sceneDumps}}) {
            for (const auto& f : *files) {
                // The small allowance absorbs rounding, since the frame time has been through
                // float. With --frames 100 --fixed-dt 0.01 the length comes to about 0.99999998 s,
                // and a screenshot at 1 s must still be accepted.
                if (runLength && f.time > *runLength + 1e-6) {
                    throw Invalid(fmt::format("{} at {} s is after the end of the run ({} s)",
                                              option, f.time, *runLength));
                }
            }
        }
        if (inputFile) {
            std::string error;
            o.input = ReplayScript::load(*inputFile, error);
            if (!o.input) throw Invalid("--input " + error);
        }
        if (dumpScene) {
            o.dumpScenePath = fs::path(*dumpScene);
            checkOutputFolder(*o.dumpScenePath, "--dump-scene");
        }
        if (settings) {
            // A non-empty answer is the reason for refusing the file. The path is stored only
            // after this check, so the override never names a file that failed it.
            if (std::string why = InputFile::problem(*settings, kMaxSettingsBytes); !why.empty())
                throw Invalid(fmt::format("--settings {}: {}", *settings, why));
            o.platform.settingsOverride = fs::path(*settings);
        }
        if (dataDir) {
            std::error_code ec;
            // A path that does not exist yet is accepted and is not created here; only something
            // that exists and is not a folder is refused.
            if (fs::exists(*dataDir, ec) && !fs::is_directory(*dataDir, ec)) {
                throw Invalid(fmt::format("--data-dir {}: not a folder", *dataDir));
            }
            o.platform.dataDir = fs::path(*dataDir);
        }
        if (lang) o.platform.language = *lang;
        // The default folder goes through the same two checks as one given with --assets, so a run
        // without its assets stops here too.
        o.platform.assetsDir = assets ? fs::path(*assets) : defaultAssets;
        std::error_code ec;
        if (!fs::is_directory(o.platform.assetsDir, ec)) {
            throw Invalid(fmt::format("assets folder {} not found (use --assets DIR)",
                                      o.platform.assetsDir.string()));
        }
        // Every assets folder holds the settings; without them it is some other folder.
        if (!fs::is_regular_file(o.platform.assetsDir / "settings.json", ec)) {
            throw Invalid(fmt::format("{}{}: not an assets folder (no settings.json in it)",
                                      assets ? "--assets " : "assets folder ",
                                      o.platform.assetsDir.string()));
        }
        o.platform.haptics = !o.headless;
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so this handler must stay ahead of the next one, or
        // --help would be reported as an error with exit code 2.
        result.output = app.help();
        result.exitCode = 0;
        return result;
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        // CLI11 messages can span lines, while Result::error promises a single one.
        std::replace(what.begin(), what.end(), '\n', ' ');
        result.error = fmt::format("bramblecove: {}", what);
        result.exitCode = 2;
        return result;
    } catch (const Invalid& e) {
        result.error = fmt::format("bramblecove: {}", e.what());
        result.exitCode = 2;
        return result;
    }
    // Reached only when every check has passed. On the other paths options stays empty, which
    // tells the caller not to start the run.
    result.options = std::move(o);
    return result;
}
