#pragma once
// The engine's Android bridge: where game code finds the current activity.
#include <memory>

class AndroidActivity;

class AndroidBridge {
public:
    virtual ~AndroidBridge() = default;
    /// The activity hosting the game; never null while the bridge lives.
    virtual std::shared_ptr<AndroidActivity> currentActivity() = 0;
    /// Returns once the activity's UI thread has run everything posted to it. Headless runs call
    /// it at every frame boundary, so that a hop to the UI thread and back to the main thread
    /// lands on the same frame in every run. Main thread.
    virtual void waitForUiThread() {}
};
