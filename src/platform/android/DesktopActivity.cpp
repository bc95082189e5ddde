/*
 * The activity acts as its own package manager, hands the same vibrator to each caller and passes
 * runnables to its UiThread. The package list is fixed at construction.
 */
#include "platform/android/DesktopActivity.h"

#include "platform/android/DesktopVibrator.h"

DesktopActivity::DesktopActivity(std::vector<std::string> installedPackages, bool useHaptics)
    : installed_(std::move(installedPackages)),
      vibrator_(std::make_shared<DesktopVibrator>(useHaptics)) {}

DesktopActivity::~DesktopActivity() = default;

std::shared_ptr<AndroidVibrator> DesktopActivity::getSystemService(std::string_view name) {
    if (name == "vibrator") return vibrator_;
    return nullptr;
}

void DesktopActivity::runOnUiThread(Runnable runnable) { uiThread_.post(std::move(runnable)); }

// The flags are ignored, and each call builds a fresh list.
std::vector<AndroidPackageInfo> DesktopActivity::getInstalledPackages(int /*flags*/) {
    std::vector<AndroidPackageInfo> out;
    out.reserve(installed_.size());
    for (const auto& name : installed_) out.push_back({name});
    return out;
}
