// The desktop's run: frames one after another until the run ends, in an SDL window.
#include "platform/backend/DesktopBackend.h"
#include "platform/backend/Runtime.h"
#include "platform/backend/SceneDump.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Platform.h"

// Needs render_ and platform_, which addSystems sets, so the constructor calls it after that.
std::unique_ptr<Backend> Runtime::openWindow() {
    auto window =
        std::make_unique<DesktopBackend>(*engine_, *render_, options_.size, options_.fullscreen);
    window->setIconFrom(platform_->resources());
    return window;
}

int Runtime::run() {
    Log::info("run: started ({}); SIGINT or SIGTERM stops it",
              options_.headless ? "headless" : "window");
    // Both tests come before a frame, so a length of 0 frames runs none.
    while (!StopSignals::received() && !finishedByLength()) {
        if (!step()) break;
    }
    // Read again after the loop, to catch a signal that came during the last frame. A stopped run
    // is not blamed for outputs it never reached. Otherwise the lists are sorted by time, so the
    // index names the earliest one missed: with screenshots at 1 and 9 s, a 5 s run reports the
    // one at 9.
    const int signal = StopSignals::received();
    if (signal) {
        Log::info("run: stopped by {} after frame {}", StopSignals::name(signal),
                  engine_->clock().frameCount);
    } else if (nextScreenshot_ < options_.screenshots.size()) {
        Log::error("the run ended before the screenshot at {} s",
                   options_.screenshots[nextScreenshot_].time);
        outputFailed_ = true;
    } else if (nextSceneDump_ < options_.sceneDumps.size()) {
        Log::error("the run ended before the scene dump at {} s",
                   options_.sceneDumps[nextSceneDump_].time);
        outputFailed_ = true;
    }
    if (options_.dumpScenePath && !SceneDump::write(*engine_, *options_.dumpScenePath)) {
        Log::error("cannot write the scene dump {}", options_.dumpScenePath->string());
        outputFailed_ = true;
    }
    // The signal outranks a failed output: SIGTERM (15) gives 143 even when the dump could not be
    // written.
    if (signal) return 128 + signal;  // what shells report for a signalled program
    return outputFailed_ ? 1 : 0;
}
