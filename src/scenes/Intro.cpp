/*
 * Counts down the splash in a sequence of its own, so showLoading has no effect on the timing.
 */
#include "scenes/Intro.h"

#include "platform/core/Engine.h"

void Intro::start() { startSequence("changeScene", changeScene()); }

void Intro::showLoading() {
    if (loadingSprite) loadingSprite->setActive(true);
}

Sequence Intro::changeScene() {
    co_await waitSeconds(ANIM_DURATION);
    Engine::current().scenes().loadScene(1);
}
