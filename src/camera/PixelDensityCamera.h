#pragma once
// One artwork pixel per screen pixel: the camera's size follows the screen height every frame.
#include "platform/core/Component.h"
#include "platform/render/Camera.h"

class PixelDensityCamera : public Component {
public:
    float pixelsToUnits = 100.f;
    Ref<Camera> camera;

    void awake() override { camera = getComponent<Camera>(); }
    void update() override;
};
