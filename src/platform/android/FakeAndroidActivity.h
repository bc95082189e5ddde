#pragma once
// Test double of the activity: installed packages are set by the test, vibrations are recorded,
// and runnables wait in a queue until the test runs them with runUiThreadWork() (on the test's
// thread, so tests stay deterministic). Not thread-safe except runOnUiThread. Own it through a
// shared_ptr (FakeAndroidBridge does): the vibrator it hands out shares its lifetime.
#include "platform/android/AndroidActivity.h"
#include "platform/android/AndroidPackageManager.h"
#include "platform/android/AndroidVibrator.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class FakeAndroidActivity : public AndroidActivity,
                            public AndroidPackageManager,
                            public AndroidVibrator,
                            public std::enable_shared_from_this<FakeAndroidActivity> {
public:
    std::vector<std::string> installedPackages;
    std::vector<std::int64_t> vibrations;  // milliseconds, in call order
    int packageQueries = 0;

    AndroidPackageManager& getPackageManager() override { return *this; }
    std::shared_ptr<AndroidVibrator> getSystemService(std::string_view name) override;
    void runOnUiThread(Runnable runnable) override;
    std::vector<AndroidPackageInfo> getInstalledPackages(int flags) override;
    void vibrate(std::int64_t milliseconds) override { vibrations.push_back(milliseconds); }

    /// Runs the queued runnables in order; returns how many ran.
    int runUiThreadWork();
    std::size_t pendingUiThreadWork() const;

private:
    mutable std::mutex mutex_;
    std::vector<Runnable> pending_;
};
