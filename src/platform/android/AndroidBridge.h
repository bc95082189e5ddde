#pragma once
// The engine's Android bridge: where game code finds the current activity.
#include <memory>

class AndroidActivity;

class AndroidBridge {
public:
    virtual ~AndroidBridge() = default;
    /// The activity hosting the game; never null while the bridge lives.
    virtual std::shared_ptr<AndroidActivity> currentActivity() = 0;
};
