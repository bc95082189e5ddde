#pragma once
// Beside a ScaleWidthCamera: on a screen wider than maxAspect, narrows the camera's viewport to
// maxAspect in the middle, so the height every screen keeps its controls in stays visible, and
// paints the sides in barColor. Up to maxAspect the whole screen is the view.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class Camera;

class AspectLimit : public Component {
public:
    float maxAspect = 21.f / 9.f;
    Color barColor = Color::black();

    void awake() override;
    /// Added after the ScaleWidthCamera on the same object, it runs after that one's fitting.
    void update() override;

private:
    Ref<Camera> bars_;
};
