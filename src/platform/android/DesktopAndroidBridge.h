#pragma once
// The Android bridge on the desktop: one activity for the whole run.
#include "platform/android/AndroidBridge.h"

#include <string>
#include <vector>

class DesktopActivity;

class DesktopAndroidBridge : public AndroidBridge {
public:
    /// `installedPackages`: the settings' list; `useHaptics` false in headless runs.
    DesktopAndroidBridge(std::vector<std::string> installedPackages, bool useHaptics);
    std::shared_ptr<AndroidActivity> currentActivity() override;
    void waitForUiThread() override;

private:
    std::shared_ptr<DesktopActivity> activity_;
};
