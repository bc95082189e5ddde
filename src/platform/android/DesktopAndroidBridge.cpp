/*
 * Builds one DesktopActivity up front and hands out shared ownership of it, so a handle the game
 * keeps can outlive the bridge.
 */
#include "platform/android/DesktopAndroidBridge.h"

#include "platform/android/DesktopActivity.h"

DesktopAndroidBridge::DesktopAndroidBridge(std::vector<std::string> installedPackages,
                                           bool useHaptics)
    : activity_(std::make_shared<DesktopActivity>(std::move(installedPackages), useHaptics)) {}

std::shared_ptr<AndroidActivity> DesktopAndroidBridge::currentActivity() { return activity_; }

void DesktopAndroidBridge::waitForUiThread() { activity_->waitForUiThread(); }
