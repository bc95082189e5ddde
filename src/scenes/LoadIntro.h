#pragma once
// A loading scene's component: after 4 seconds it starts the "Loading" text animation and loads
// the scene with build index `scene` in the background; the engine switches when it is loaded.
// With a `fade` (a scene-change FadeTransition of this scene), the loaded scene waits until the
// fade has covered the screen, so the fade uncovers the new scene instead of a cut. With `ready`,
// the load starts only once it says so (a browser page still fetching the scene's files).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <functional>

class FadeTransition;
class UIText;

class LoadIntro : public Component {
public:
    /// Set on the first frame; not read.
    bool loadScene = false;
    int scene = 0;
    Ref<UIText> LoadingText;
    /// Optional: the fade the loaded scene appears through.
    Ref<FadeTransition> fade;
    /// Optional: whether the scene may be loaded yet.
    std::function<bool()> ready;

    void start() override;
    /// Endless: the text turns opaque black, then "Loading" gains a dot every 0.2 s.
    Sequence LoadingAnimation();

private:
    Sequence LoadNewScene();
};
