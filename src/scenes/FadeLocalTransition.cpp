/*
 * Drives the dip from the opacity that onGUI moves: BeginFade arms it, and update acts when alpha
 * reaches either end of its range.
 */
#include "scenes/FadeLocalTransition.h"

#include "platform/core/Object.h"

void FadeLocalTransition::start() {
    // A fade begun before its first frame keeps running.
    if (isActive) return;
    object().setActive(false);
    isFadeComplete = true;
}

bool FadeLocalTransition::BeginFade() {
    if (isActive) return false;
    object().setActive(true);
    isActive = true;
    isFullFade = false;
    fadeDir = 1;
    // Above zero, so the next update cannot take the new fade for a finished one.
    alpha = 0.1f;
    isFadeComplete = false;
    return true;
}

void FadeLocalTransition::update() {
    if (alpha == 1.f) {
        if (isFullFade) return;
        call(fadeOutCallback);
        isFullFade = true;
        fadeDir = -1;
    }
    if (alpha == 0.f && isActive) {
        // Cleared before the callback, so the callback may call BeginFade again.
        isActive = false;
        object().setActive(false);
        isFadeComplete = true;
        call(fadeCompleteCallback);
    }
}
