#include "platform/backend/CommandLine.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>

namespace fs = std::filesystem;

namespace {
struct Invalid : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An output file's folder must exist (an empty folder part is the working directory).
void checkOutputFolder(const fs::path& file, const char* what) {
    const fs::path folder = file.parent_path();
    std::error_code ec;
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        throw Invalid(
            fmt::format("{} {}: folder {} does not exist", what, file.string(), folder.string()));
    }
}

Vec2i parseSize(const std::string& s) {
    const auto x = s.find('x');
    int w = 0, h = 0;
    const char* b = s.data();
    const bool ok = x != std::string::npos && std::from_chars(b, b + x, w).ptr == b + x &&
                    std::from_chars(b + x + 1, b + s.size(), h).ptr == b + s.size();
    if (!ok || w < 1 || h < 1 || w > 16384 || h > 16384) {
        throw Invalid(fmt::format("--size {}: expected WIDTHxHEIGHT, e.g. 1280x720", s));
    }
    return {w, h};
}

RunOptions::Screenshot parseScreenshot(const std::string& s) {
    const auto colon = s.find(':');
    double t = -1;
    if (colon == std::string::npos || colon + 1 >= s.size() ||
        std::from_chars(s.data(), s.data() + colon, t).ptr != s.data() + colon || !(t >= 0)) {
        throw Invalid(fmt::format("--screenshot {}: expected SECONDS:PATH, e.g. 1.5:shot.png", s));
    }
    RunOptions::Screenshot shot{t, fs::path(s.substr(colon + 1))};
    checkOutputFolder(shot.path, "--screenshot");
    return shot;
}

void checkReadable(const fs::path& file, const char* what) {
    std::ifstream in(file);
    std::error_code ec;
    if (!in || fs::is_directory(file, ec))
        throw Invalid(fmt::format("{} {}: cannot read the file", what, file.string()));
}
}  // namespace

CommandLine::Result CommandLine::parse(int argc, const char* const* argv,
                                       const fs::path& defaultAssets) {
    Result result;
    RunOptions o;
    CLI::App app{"Bramblecove: a treehouse of mini-games for small children.", "bramblecove"};
    std::string size = "1280x720", inputFile, dumpScene, dataDir, settings, lang, assets;
    std::vector<std::string> shots;
    std::optional<float> fixedDt;
    double seconds = 0;
    std::uint64_t frames = 0;
    app.add_flag("--headless", o.headless, "Run without a window or audio device");
    app.add_option("--size", size, "Screen size in pixels, WIDTHxHEIGHT (default 1280x720)");
    app.add_option("--fixed-dt", fixedDt,
                   "Seconds per frame (headless default 1/60; windowed: real time)")
        ->check(CLI::PositiveNumber);
    app.add_option("--seed", o.seed, "Seed of the random source (default 0)");
    auto* secOpt = app.add_option("--seconds", seconds, "Run that many seconds, then exit 0")
                       ->check(CLI::NonNegativeNumber);
    auto* frameOpt = app.add_option("--frames", frames, "Run that many frames, then exit 0");
    secOpt->excludes(frameOpt);
    app.add_option("--input", inputFile, "Touch replay file (see docs/running.md)");
    app.add_option("--screenshot", shots,
                   "SECONDS:PATH, a PNG of the frame at that time (repeatable)");
    app.add_option("--dump-scene", dumpScene, "Write the scene tree as JSON to PATH at exit");
    app.add_option("--data-dir", dataDir,
                   "Folder for saved data (default: the user's data folder)");
    app.add_option("--settings", settings, "Settings file overriding assets/settings.json");
    app.add_option("--lang", lang, "Device language code, e.g. en, es, pt");
    app.add_option("--assets", assets, "Assets folder (default: assets next to the executable)");
    app.add_flag("--fullscreen", o.fullscreen, "Open the window full screen");
    app.add_flag("--demo", o.demo, "Open the engine demo scene");
    std::optional<int> screen;
    app.add_option("--screen", screen, "Open screen N of the play scene after the first frame")
        ->check(CLI::NonNegativeNumber);

    try {
        app.parse(argc, argv);
        o.size = parseSize(size);
        if (fixedDt)
            o.fixedDeltaTime = *fixedDt;
        else if (o.headless)
            o.fixedDeltaTime = 1.f / 60.f;
        if (secOpt->count() > 0) o.seconds = seconds;
        if (frameOpt->count() > 0) o.frames = frames;
        for (const std::string& s : shots) o.screenshots.push_back(parseScreenshot(s));
        // A screenshot after the end of a run of known length would never be taken.
        std::optional<double> runLength = o.seconds;
        if (o.frames && o.fixedDeltaTime > 0) runLength = double(*o.frames) * o.fixedDeltaTime;
        for (const auto& s : o.screenshots) {
            if (runLength && s.time > *runLength + 1e-6) {
                throw Invalid(fmt::format("--screenshot at {} s is after the end of the run ({} s)",
                                          s.time, *runLength));
            }
        }
        if (!inputFile.empty()) {
            std::string error;
            o.input = ReplayScript::load(inputFile, error);
            if (!o.input) throw Invalid("--input " + error);
        }
        if (!dumpScene.empty()) {
            o.dumpScenePath = fs::path(dumpScene);
            checkOutputFolder(*o.dumpScenePath, "--dump-scene");
        }
        if (!settings.empty()) {
            checkReadable(settings, "--settings");
            o.platform.settingsOverride = fs::path(settings);
        }
        if (!dataDir.empty()) {
            std::error_code ec;
            if (fs::exists(dataDir, ec) && !fs::is_directory(dataDir, ec)) {
                throw Invalid(fmt::format("--data-dir {}: not a folder", dataDir));
            }
            o.platform.dataDir = fs::path(dataDir);
        }
        if (!lang.empty()) o.platform.language = lang;
        o.platform.assetsDir = assets.empty() ? defaultAssets : fs::path(assets);
        std::error_code ec;
        if (!fs::is_directory(o.platform.assetsDir, ec)) {
            throw Invalid(fmt::format("assets folder {} not found (use --assets DIR)",
                                      o.platform.assetsDir.string()));
        }
        o.platform.haptics = !o.headless;
        o.screen = screen;
    } catch (const CLI::CallForHelp&) {
        result.output = app.help();
        result.exitCode = 0;
        return result;
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        std::replace(what.begin(), what.end(), '\n', ' ');
        result.error = fmt::format("bramblecove: {}", what);
        result.exitCode = 2;
        return result;
    } catch (const Invalid& e) {
        result.error = fmt::format("bramblecove: {}", e.what());
        result.exitCode = 2;
        return result;
    }
    result.options = std::move(o);
    return result;
}
