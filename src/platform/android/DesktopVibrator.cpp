/*
 * Each vibration is logged first, then played if a device could be opened. The first one that
 * needs the device tries to open it, and a failed attempt is not repeated.
 */
#include "platform/android/DesktopVibrator.h"

#include "platform/core/Log.h"

#include <SDL.h>

#include <algorithm>

DesktopVibrator::DesktopVibrator(bool useHaptics) : useHaptics_(useHaptics) {}

DesktopVibrator::~DesktopVibrator() {
    // The device is closed before its subsystem goes down.
    if (haptic_) SDL_HapticClose(haptic_);
    if (subsystemUp_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void DesktopVibrator::openDevice() {
    // Opened lazily so a game that never vibrates never touches the haptic subsystem.
    triedOpen_ = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        Log::debug("vibrator: no haptic subsystem: {}", SDL_GetError());
        return;
    }
    subsystemUp_ = true;
    if (SDL_NumHaptics() < 1) return;
    haptic_ = SDL_HapticOpen(0);
    // A device that cannot rumble is given up, leaving haptic_ null so that vibrate() only logs.
    if (haptic_ && SDL_HapticRumbleInit(haptic_) != 0) {
        SDL_HapticClose(haptic_);
        haptic_ = nullptr;
    }
}

void DesktopVibrator::vibrate(std::int64_t milliseconds) {
    Log::info("vibrate {} ms", milliseconds);
    if (!useHaptics_ || milliseconds <= 0) return;
    if (!triedOpen_) openDevice();
    if (!haptic_) return;
    // Clamped before narrowing to 32 bits: 90'000 plays as 60'000, while an unclamped
    // 4'294'967'297 would wrap to 1.
    auto length = static_cast<Uint32>(std::min<std::int64_t>(milliseconds, 60'000));
    if (SDL_HapticRumblePlay(haptic_, 0.75f, length) != 0) {
        Log::debug("vibrator: rumble failed: {}", SDL_GetError());
    }
}
