#pragma once
// Makes the device vibrate through the Android bridge's "vibrator" service.
#include <cstdint>
#include <memory>

class AndroidActivity;
class AndroidVibrator;

class Vibration {
public:
    Vibration() = delete;

    static void InstantVibrate(int Time);
    static void Vibrate(std::int64_t milliseconds);

    /// Forgets the cached handles (a new engine brings a new bridge).
    static void reset();

private:
    static void setUp();
    static std::shared_ptr<AndroidActivity> currentActivity;
    static std::shared_ptr<AndroidVibrator> vibrator;
};
