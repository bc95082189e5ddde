#pragma once
// What both full-screen fades share: a texture stretched over the screen in the overlay pass,
// whose opacity moves by fadeSpeed per second in fadeDir at every pass while the object is
// active. The opacity follows the number of overlay passes, one a frame in this engine.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <functional>
#include <memory>

class Texture;

class FadeOverlay : public Component {
public:
    using FadeOutCallback = std::function<void()>;

    std::shared_ptr<Texture> fadeOutTexture;
    float fadeSpeed = 0.8f;
    float alpha = 0;
    /// Lower is drawn later, on top.
    int drawDepth = -1000;
    int fadeDir = 1;
    Ref<Object> curtain;
    bool isActive = false;
    FadeOutCallback fadeOutCallback;
    FadeOutCallback fadeCompleteCallback;

    void onFadeOut(FadeOutCallback fadeOnCallback) { fadeOutCallback = std::move(fadeOnCallback); }
    void onFadeComplete(FadeOutCallback callback) { fadeCompleteCallback = std::move(callback); }

    void onGUI() override;
    void describe(nlohmann::json& out) const override;

protected:
    /// Runs a callback if it is set; one that throws is logged and the fade goes on.
    void call(const FadeOutCallback& callback) const;
};
