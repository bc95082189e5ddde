#pragma once
// The desktop's activity: installed packages come from the settings, the vibrator logs (and
// rumbles a haptic device), runnables run on a UI thread of its own, joined when the activity
// is destroyed.
#include "platform/android/AndroidActivity.h"
#include "platform/android/AndroidPackageManager.h"
#include "platform/android/UiThread.h"

#include <string>
#include <vector>

class DesktopVibrator;

class DesktopActivity : public AndroidActivity, public AndroidPackageManager {
public:
    DesktopActivity(std::vector<std::string> installedPackages, bool useHaptics);
    ~DesktopActivity() override;

    AndroidPackageManager& getPackageManager() override { return *this; }
    std::shared_ptr<AndroidVibrator> getSystemService(std::string_view name) override;
    void runOnUiThread(Runnable runnable) override;

    std::vector<AndroidPackageInfo> getInstalledPackages(int flags) override;

    std::thread::id uiThreadId() const { return uiThread_.id(); }
    void waitForUiThread() { uiThread_.waitUntilIdle(); }

private:
    std::vector<std::string> installed_;
    std::shared_ptr<DesktopVibrator> vibrator_;
    UiThread uiThread_;  // last: joined first, while the rest is still alive
};
