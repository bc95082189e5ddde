#pragma once
// Keeps targetWidth artwork pixels visible across the screen whatever its aspect, refitting the
// camera's size every frame (the viewport is left alone).
#include "camera/WidthFittedCamera.h"

class ScaleWidthCamera : public WidthFittedCamera {
public:
    ScaleWidthCamera() : WidthFittedCamera(640) {}
    void update() override;
};
