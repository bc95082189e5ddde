#pragma once
// Frame time and game time of the running engine. Game time is scaled by timeScale; unscaled
// time is not. In headless runs the frame time is fixed, so runs repeat exactly.
#include <cstdint>

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    /// Game seconds since the engine started (scaled).
    static double time();
    static double unscaledTime();
    static float timeScale();
    static void setTimeScale(float scale);
    static std::uint64_t frameCount();
    static float fixedDeltaTime();
};

/// The engine's clock state; one per engine.
struct Clock {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    float timeScale = 1;
    std::uint64_t frameCount = 0;
    float fixedDeltaTime = 0.02f;
    double fixedTime = 0;

    void advance(float unscaledDt) {
        unscaledDeltaTime = unscaledDt;
        deltaTime = unscaledDt * timeScale;
        time += deltaTime;
        unscaledTime += unscaledDt;
        ++frameCount;
    }
};
