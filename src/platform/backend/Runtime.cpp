#include "platform/backend/Runtime.h"

#include "platform/android/AndroidBridge.h"
#include "platform/backend/EngineSystems.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/SceneDump.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Texture.h"
#include "platform/services/Platform.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>

Runtime::Runtime(RunOptions options) : options_(std::move(options)) {
    for (auto* files : {&options_.screenshots, &options_.sceneDumps}) {
        std::stable_sort(files->begin(), files->end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
    }
    if (options_.headless) {
        // No display and no sound card needed; drawing, when asked for, is in software.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    // The stop signals are ours (StopSignals): SDL would turn them into a quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw std::runtime_error(std::string("SDL could not start: ") + SDL_GetError());
    }
    sdlStarted_ = true;

    Engine::Config config;
    config.fixedDeltaTime = options_.fixedDeltaTime;
    config.seed = options_.seed;
    config.screenSize = options_.size;
    engine_ = std::make_unique<Engine>(config);
    addSystems();
    if (options_.headless) {
        backend_ = std::make_unique<HeadlessBackend>(*render_);
    } else {
        backend_ = openWindow();
    }
}

Runtime::~Runtime() {
    // The window first: it detaches its target from the RenderSystem, and textures forget their
    // copies on its renderer; then the engine with its objects and systems.
    backend_.reset();
    engine_.reset();
    if (sdlStarted_) SDL_Quit();
}

void Runtime::addSystems() {
    EngineSystemsSetup setup;
    setup.platform = std::make_unique<Platform>(options_.platform);
    platform_ = setup.platform.get();
    // Headless runs have null audio: sources keep their timing on the game clock, nothing is
    // mixed (tests that listen to samples open a loopback device of their own).
    setup.audio.mode = options_.headless ? AudioDevice::Mode::Silent : AudioDevice::Mode::Output;
    // Fetched assets are not there yet: whoever fetches the font makes it the default.
    setup.shippedFont = !options_.platform.assetsFetched;
    render_ = &addEngineSystems(*engine_, std::move(setup));
}

bool Runtime::step() {
    const Clock& clock = engine_->clock();
    // Unscaled time this frame will reach (the last frame's length when time is measured).
    const float dt = options_.fixedDeltaTime > 0
                         ? options_.fixedDeltaTime
                         : (clock.frameCount ? clock.unscaledDeltaTime : 1.f / 60.f);
    const double frameTime = clock.unscaledTime + dt;
    constexpr double kSlack = 1e-6;

    std::vector<std::pair<const RunOptions::TimedFile*, std::shared_ptr<ScreenCapture>>> shots;
    const Vec2i screen = engine_->screenSize();
    while (nextScreenshot_ < options_.screenshots.size() &&
           options_.screenshots[nextScreenshot_].time <= frameTime + kSlack) {
        shots.emplace_back(&options_.screenshots[nextScreenshot_++],
                           render_->requestCapture(Rect(0, 0, float(screen.x), float(screen.y))));
    }
    const bool keepRunning = engine_->frame([&](Input& input) {
        const bool k = backend_->pollEvents(input);
        if (options_.input) options_.input->feedUntil(frameTime, input);
        return k;
    });
    // What the frame sent to the UI thread is back in the main thread's queue before the next
    // frame, however busy the machine: a seeded headless run repeats exactly.
    if (options_.headless) platform_->android().waitForUiThread();
    while (nextSceneDump_ < options_.sceneDumps.size() &&
           options_.sceneDumps[nextSceneDump_].time <= frameTime + kSlack) {
        const RunOptions::TimedFile& dump = options_.sceneDumps[nextSceneDump_++];
        if (!SceneDump::write(*engine_, dump.path)) {
            Log::error("cannot write the scene dump {}", dump.path.string());
            outputFailed_ = true;
        }
    }
    for (auto& [shot, capture] : shots) {
        if (!capture->texture || !capture->texture->savePNG(shot->path.string())) {
            Log::error("screenshot {} could not be written", shot->path.string());
            outputFailed_ = true;
        } else {
            Log::info("screenshot at {:.3f} s: {}", engine_->clock().unscaledTime,
                      shot->path.string());
        }
    }
    return keepRunning;
}

bool Runtime::finishedByLength() const {
    const Clock& clock = engine_->clock();
    if (options_.frames) return clock.frameCount >= *options_.frames;
    if (options_.seconds) return clock.unscaledTime >= *options_.seconds - 1e-6;
    if (options_.headless) {
        // Without a length a headless run lasts until nothing scheduled is left (one frame at
        // least).
        const bool pending = nextScreenshot_ < options_.screenshots.size() ||
                             nextSceneDump_ < options_.sceneDumps.size() ||
                             (options_.input && !options_.input->finished());
        return clock.frameCount > 0 && !pending;
    }
    return false;
}
