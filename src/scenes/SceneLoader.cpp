/*
 * Runs a timed background load as a sequence, while update pulses the picture from the global
 * clock, not from the moment the scene began.
 */
#include "scenes/SceneLoader.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"

#include <cmath>

namespace {
constexpr float kWaitBeforeLoad = 1.5f;

// A triangle wave between 0 and length, period twice the length.
float pingPong(double t, double length) {
    // With length 1, a time of 1.25 gives m = 1.25 and a result of 0.75, on the way down.
    const double m = std::fmod(t, 2 * length);
    return float(m <= length ? m : 2 * length - m);
}
}  // namespace

void SceneLoader::start() {
    loadScene = true;
    startSequence("LoadNewScene", LoadNewScene());
}

void SceneLoader::update() {
    if (!loadScene || !loadingText) return;
    Color c = loadingText->color();
    c.a = pingPong(Time::time(), 1);
    loadingText->setColor(c);
}

Sequence SceneLoader::LoadNewScene() {
    co_await waitSeconds(kWaitBeforeLoad);
    auto op = Engine::current().scenes().loadSceneAsync(scene);
    while (!op->isDone) co_await nextFrame();
}
