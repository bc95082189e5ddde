#pragma once
// Test double of the bridge; its one activity is a FakeAndroidActivity the test configures.
#include "platform/android/AndroidBridge.h"
#include "platform/android/FakeAndroidActivity.h"

class FakeAndroidBridge : public AndroidBridge {
public:
    FakeAndroidBridge() : activity_(std::make_shared<FakeAndroidActivity>()) {}
    std::shared_ptr<AndroidActivity> currentActivity() override { return activity_; }
    FakeAndroidActivity& activity() { return *activity_; }

private:
    std::shared_ptr<FakeAndroidActivity> activity_;
};
