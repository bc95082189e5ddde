#pragma once
// How the desktop house ads behave. Plain values; the caller fills them from the settings
// (ads.desktop_load_delay, ads.fail_every_load).
#include <string>

struct DesktopAdsConfig {
    /// Seconds of game time from a load to its result (success or failure); 0 resolves on the
    /// next frame, never inside the load call.
    float loadDelay = 1.f;
    /// Every load fails (as with no network or no fill).
    bool failEveryLoad = false;
    /// Screen pixels per dp.
    float deviceScale = 1.f;
    /// A rewarded video pays out once it has been on screen this many seconds of game time.
    float rewardAfterSeconds = 5.f;
    std::string rewardType = "coins";
    double rewardAmount = 1;
};
