#include "scenes/LoadIntro.h"

#include "platform/core/Engine.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UIText.h"
#include "scenes/FadeTransition.h"

#include <array>
#include <functional>
#include <memory>

namespace {
constexpr float kWaitBeforeLoad = 4.f;
constexpr float kPollSeconds = 0.1f;
constexpr float kToBlackSeconds = 1.f;
constexpr float kDotSeconds = 0.2f;
constexpr std::array<const char*, 4> kFrames{"Loading", "Loading.", "Loading..", "Loading..."};

// Built outside the sequence: gcc 12 mishandles lambda captures made inside a coroutine.
std::function<bool()> loaded(std::shared_ptr<AsyncOperation> op) {
    // The lambda holds its own shared_ptr, so the operation lives as long as the condition does.
    return [op] { return op->progress >= 0.9f; };
}
std::function<void()> activate(std::shared_ptr<AsyncOperation> op) {
    return [op] { op->allowSceneActivation = true; };
}
}  // namespace

void LoadIntro::start() {
    loadScene = true;
    startSequence("LoadNewScene", LoadNewScene());
}

Sequence LoadIntro::LoadNewScene() {
    co_await waitSeconds(kWaitBeforeLoad);
    startSequence("LoadingAnimation", LoadingAnimation());
    if (ready) co_await waitUntil(ready);
    auto op = Engine::current().scenes().loadSceneAsync(scene);
    if (fade) {
        op->allowSceneActivation = false;
        co_await waitUntil(loaded(op));
        fade->onFadeOut(activate(op));
        if (!fade->BeginFade()) op->allowSceneActivation = true;
    }
    while (!op->isDone) co_await waitSeconds(kPollSeconds);
}

Sequence LoadIntro::LoadingAnimation() {
    if (LoadingText) tween::color(*LoadingText, Color::black(), kToBlackSeconds);
    for (;;) {
        for (const char* frame : kFrames) {
            if (LoadingText) LoadingText->setText(frame);
            co_await waitSeconds(kDotSeconds);
        }
    }
}
