#pragma once
// The splash scene's component: the splash stays ANIM_DURATION seconds from its first frame,
// whatever its animation does, then the scene with build index 1 (the loading scene) replaces
// it. The splash animation calls showLoading when the loading picture should appear.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Intro : public Component {
public:
    static constexpr float ANIM_DURATION = 5.9f;

    /// Hidden at first; set by the scene.
    Ref<Object> loadingSprite;

    void showLoading();
    void start() override;

private:
    Sequence changeScene();
};
