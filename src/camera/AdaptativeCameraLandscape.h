#pragma once
// Fits a 16:9 landscape design of targetWidth artwork pixels: wider screens keep the design
// height and get side bars past 2:1; narrower ones show more height, with bars top and bottom
// past 4:3.
#include "camera/WidthFittedCamera.h"

class AdaptativeCameraLandscape : public ScreenSizeFittedCamera {
public:
    AdaptativeCameraLandscape() : ScreenSizeFittedCamera(1920) {}

protected:
    void fit(float w, float h) override;
};
