#pragma once
// Fits a 16:9 landscape design of targetWidth artwork pixels like AdaptativeCameraLandscape, with
// other bounds: side bars past 16:9 x 1.2, and on narrow screens a viewport shrunk by 0.75 - r.
#include "camera/WidthFittedCamera.h"

class FixedCameraRatio : public ScreenSizeFittedCamera {
public:
    FixedCameraRatio() : ScreenSizeFittedCamera(1770) {}

protected:
    void fit(float w, float h) override;
};
