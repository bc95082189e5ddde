/*
 * Steers one fade by the opacity that onGUI moves: update runs the callback once at full cover and
 * ends the fade at zero. A scene change turns back when the count of loaded scenes moves, a local
 * fade on forceFadeIn.
 */
#include "scenes/FadeTransition.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

void FadeTransition::start() {
    // A fade begun before its first frame keeps running.
    if (!isActive) object().setActive(false);
}

bool FadeTransition::BeginFade() {
    if (isActive) return false;
    object().setActive(true);
    isActive = true;
    // Not zero, or the next update would end the fade at once.
    alpha = 0.01f;
    if (isLocal) {
        isComplete = false;
        fadeDir = 1;
    }
    return true;
}

void FadeTransition::forceFadeIn() {
    if (isLocal) fadeDir = -1;
}

void FadeTransition::update() {
    const SceneManager& scenes = Engine::current().scenes();
    if (!isLocal && isComplete && scenes.loadedCount() != loadsAtCover_) fadeDir = -1;
    if (alpha == 1.f) {
        if (isComplete) return;
        if (!isLocal) {
            Object::dontDestroyOnLoad(&object());
            // Taken before the callback, so a load finished inside it still counts as new.
            loadsAtCover_ = scenes.loadedCount();
        }
        call(fadeOutCallback);
        isComplete = true;
    }
    if (alpha == 0.f && isActive) {
        if (!isLocal) {
            Object::destroy(&object());
            return;
        }
        isActive = false;
        object().setActive(false);
        call(fadeCompleteCallback);
    }
}
