#pragma once
// Everything the command line decides about a run.
#include "platform/backend/ReplayScript.h"
#include "platform/core/Math.h"
#include "platform/services/PlatformOptions.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct RunOptions {
    /// Every time a run is given (its length, a screenshot's, a replay event's) is at most a
    /// day: a run asked to last longer would never end in practice.
    static constexpr double kMaxSeconds = 86400;
    /// At 60 frames a second, a day.
    static constexpr std::uint64_t kMaxFrames = 86400 * 60;
    /// A side of the screen, so of every screenshot (8192 x 8192 is 256 MiB a frame).
    static constexpr int kMaxSide = 8192;

    /// A file written after the frame at a time of the run: a screenshot, a scene dump.
    struct TimedFile {
        double time;  // unscaled seconds of the run
        std::filesystem::path path;
    };

    bool headless = false;
    Vec2i size{1280, 720};
    /// Seconds per frame; 0 measures real time. Headless runs default to 1/60.
    float fixedDeltaTime = 0;
    std::uint64_t seed = 0;
    std::optional<double> seconds;
    std::optional<std::uint64_t> frames;
    std::optional<ReplayScript> input;
    std::vector<TimedFile> screenshots;
    /// --dump-scene: at the end of the run.
    std::optional<std::filesystem::path> dumpScenePath;
    /// --dump-scene-at: during the run.
    std::vector<TimedFile> sceneDumps;
    bool fullscreen = false;
    bool demo = false;
    /// --skip-intro: straight to the play scene, without the splash and the loading scene.
    bool skipIntro = false;
    /// --screen N: the play scene's screen to open after its first frame.
    std::optional<int> screen;
    /// --data-dir, --settings, --lang and the assets folder, for the platform services.
    PlatformOptions platform;
};
