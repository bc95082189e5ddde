#pragma once
// Fits a 9:16 portrait design of targetWidth artwork pixels: taller screens show more height,
// with bars top and bottom past 9:16 x 1.125; wider ones keep a design height of 1920, with
// side bars past 4:3 of the design.
#include "camera/WidthFittedCamera.h"

class AdaptativeCameraPortrait : public ScreenSizeFittedCamera {
public:
    AdaptativeCameraPortrait() : ScreenSizeFittedCamera(1080) {}

protected:
    void fit(float w, float h) override;
};
