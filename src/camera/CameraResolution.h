#pragma once
// Keeps the camera on the same object at exactly 16:9, centred, refitting its viewport when the
// screen size changes. The bars are black: the render system clears the whole screen to black
// before any camera draws.
#include "platform/core/Component.h"

class CameraResolution : public Component {
public:
    /// Screen size in pixels at the last fitting; 0 before the first.
    int ScreenSizeX = 0;
    int ScreenSizeY = 0;

    void update() override;
    void RescaleCamera();
};
