#pragma once
// Desktop vibrator: logs each vibration and rumbles the first SDL haptic device when there is
// one. With haptics off (headless runs) it only logs. Main thread.
#include "platform/android/AndroidVibrator.h"

struct _SDL_Haptic;

class DesktopVibrator : public AndroidVibrator {
public:
    explicit DesktopVibrator(bool useHaptics);
    ~DesktopVibrator() override;
    DesktopVibrator(const DesktopVibrator&) = delete;
    DesktopVibrator& operator=(const DesktopVibrator&) = delete;

    void vibrate(std::int64_t milliseconds) override;

private:
    void openDevice();

    bool useHaptics_;
    bool triedOpen_ = false;
    bool subsystemUp_ = false;
    _SDL_Haptic* haptic_ = nullptr;
};
