#pragma once
// A loading scene's component: after 1.5 seconds it loads the scene with build index `scene` in
// the background (the engine switches when it is loaded); meanwhile the loading picture's alpha
// pulses, rising from 0 to 1 in a second and falling back in the next.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class SpriteRenderer;

class SceneLoader : public Component {
public:
    /// Set on the first frame; enables the pulse.
    bool loadScene = false;
    int scene = 0;
    Ref<SpriteRenderer> loadingText;

    void start() override;
    void update() override;

private:
    Sequence LoadNewScene();
};
