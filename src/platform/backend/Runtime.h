#pragma once
// Puts a run together: SDL, the engine with its systems, the window or headless backend, the
// replay script, screenshots, the run's length and the scene dumps (during the run and at exit).
// What differs on a platform, the loop and the window, is in RuntimeDesktop.cpp and
// RuntimeWeb.cpp.
//   Runtime runtime(options);
//   DemoScene::registerScenes(runtime.engine().scenes(), assets);   // content registers scenes
//   runtime.engine().scenes().loadScene(0);
//   return runtime.run();
// One Runtime per process at a time (one Engine). Main thread only.
#include "platform/backend/RunOptions.h"
#include "platform/backend/StopSignals.h"

#include <memory>

class Backend;
class Engine;
class Platform;
class RenderSystem;

class Runtime {
public:
    /// Throws std::runtime_error when SDL or the window cannot start.
    explicit Runtime(RunOptions options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Engine& engine() { return *engine_; }
    RenderSystem& renderSystem() { return *render_; }
    const RunOptions& options() const { return options_; }

    /// Runs frames until the run's length, the quit request, SIGINT or SIGTERM, or (headless
    /// without a length) the last screenshot, scene dump and replay event. Returns the process exit
    /// code: 0; 1 when an output (screenshot, scene dump) could not be written; 128 + the signal's
    /// number (130, 143) when a signal stopped it, after writing the outputs all the same.
    /// In a browser the page's animation frames run the frames from then on, and run() does not
    /// return (the Runtime must stay where it is): a page gets no signals and has no end.
    int run();
    /// Runs one frame with the backend's events, the replay and due screenshots and scene
    /// dumps; false when the run should end (quit asked).
    bool step();

private:
    /// Adds the engine systems, in the order their hooks run each frame. The one place to add
    /// a system.
    void addSystems();
    /// The platform's window: an SDL window on the desktop, the page's canvas in a browser.
    std::unique_ptr<Backend> openWindow();
    bool finishedByLength() const;

    RunOptions options_;
    StopSignals stopSignals_;
    bool sdlStarted_ = false;
    std::unique_ptr<Engine> engine_;
    RenderSystem* render_ = nullptr;
    Platform* platform_ = nullptr;  // an engine system
    std::unique_ptr<Backend> backend_;
    std::size_t nextScreenshot_ = 0;
    std::size_t nextSceneDump_ = 0;
    bool outputFailed_ = false;
};
