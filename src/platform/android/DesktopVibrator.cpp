/*
 * Logs each vibration request, then, with haptics on and a positive length, passes it to the
 * browser or to an SDL haptic device. The SDL device is opened by the first such request and
 * closed by the destructor.
 */
#include "platform/android/DesktopVibrator.h"

#include "platform/core/Log.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>

DesktopVibrator::DesktopVibrator(bool useHaptics) : useHaptics_(useHaptics) {}

DesktopVibrator::~DesktopVibrator() {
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
    // Kept apart from haptic_, because the subsystem must be shut down even when no usable device
    // was found.
    subsystemUp_ = true;
    if (SDL_NumHaptics() < 1) return;
    haptic_ = SDL_HapticOpen(0);
    if (haptic_ && SDL_HapticRumbleInit(haptic_) != 0) {
        SDL_HapticClose(haptic_);
        haptic_ = nullptr;
    }
}

void DesktopVibrator::vibrate(std::int64_t milliseconds) {
    Log::info("vibrate {} ms", milliseconds);
    if (!useHaptics_ || milliseconds <= 0) return;
#ifdef __EMSCRIPTEN__
    // A phone's browser vibrates; it refuses (and says so) before the page has been touched.
    EM_ASM(
        {
            if (navigator.vibrate && navigator.userActivation &&
                navigator.userActivation.hasBeenActive)
                navigator.vibrate(Math.min($0, 60000));
        },
        double(milliseconds));
    return;
#endif
    // A single attempt per vibrator: after a failure, later calls only log.
    if (!triedOpen_) openDevice();
    if (!haptic_) return;
    // Capped before narrowing to 32 bits: 90000 plays as 60000.
    auto length = static_cast<Uint32>(std::min<std::int64_t>(milliseconds, 60'000));
    if (SDL_HapticRumblePlay(haptic_, 0.75f, length) != 0) {
        Log::debug("vibrator: rumble failed: {}", SDL_GetError());
    }
}
