#pragma once
// Beside a ScaleWidthCamera: keeps the camera's viewport between minAspect and maxAspect in the
// middle of the screen, so what every screen frames for those shapes is all there is to see, and
// paints the rest in barColor: bars at the sides of a screen wider than maxAspect, at the top and
// bottom of one narrower than minAspect. In between, the whole screen is the view.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class Camera;

class AspectLimit : public Component {
public:
    float minAspect = 4.f / 3.f;
    float maxAspect = 21.f / 9.f;
    Color barColor = Color::black();

    void awake() override;
    /// Added after the ScaleWidthCamera on the same object, it runs after that one's fitting.
    void update() override;

private:
    Ref<Camera> bars_;
};
