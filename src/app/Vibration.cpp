/*
 * Passes a duration to the Android vibrator, fetching the service on first use and keeping the
 * handles until reset().
 */
#include "app/Vibration.h"

#include "platform/android/AndroidActivity.h"
#include "platform/android/AndroidBridge.h"
#include "platform/android/AndroidVibrator.h"
#include "platform/core/Log.h"
#include "platform/services/Platform.h"

std::shared_ptr<AndroidActivity> Vibration::currentActivity;
std::shared_ptr<AndroidVibrator> Vibration::vibrator;

void Vibration::setUp() {
    // Only a service that was found ends the lookup; while the handle is null, each Vibrate() asks
    // the activity again.
    if (vibrator) return;
    currentActivity = Platform::current().android().currentActivity();
    vibrator = currentActivity->getSystemService("vibrator");
}

void Vibration::InstantVibrate(int Time) { Vibrate(static_cast<std::int64_t>(Time)); }

void Vibration::Vibrate(std::int64_t milliseconds) {
    setUp();
    if (!vibrator) {
        Log::warn("no vibrator service");
        return;
    }
    vibrator->vibrate(milliseconds);
}

void Vibration::reset() {
    vibrator.reset();
    currentActivity.reset();
}
