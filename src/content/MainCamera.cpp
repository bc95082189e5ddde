/*
 * Creates the camera object at z -10 and puts two fitters on it: one keeps a fixed width of
 * artwork visible, the other is given the widest aspect allowed and the colour of the bars.
 */
#include "content/MainCamera.h"

#include "camera/AspectLimit.h"
#include "camera/ScaleWidthCamera.h"
#include "kit/View.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"

namespace {
constexpr float kCameraSize = 5.f;
}

Object* buildMainCamera(const Color& color) {
    Object* cameraObject = Object::create("Main Camera");
    cameraObject->setTag("MainCamera");
    cameraObject->transform().setPosition({0, 0, -10});
    auto* camera = cameraObject->addComponent<Camera>();
    // A starting value: ScaleWidthCamera replaces it at its first update on a screen with an area.
    camera->setOrthographicSize(kCameraSize);
    camera->setBackgroundColor(color);
    auto* fitter = cameraObject->addComponent<ScaleWidthCamera>();
    // The fitter counts in artwork pixels, so the width in units is multiplied by its scale: 16
    // units at 100 pixels each would be 1600. Any fraction is dropped.
    fitter->targetWidth = int(kit::view::kWidth * fitter->pixelsToUnits);
    auto* limit = cameraObject->addComponent<AspectLimit>();
    limit->maxAspect = kit::view::kMaxAspect;
    // The same colour as the cleared background, so the bars do not stand out from it.
    limit->barColor = color;
    return cameraObject;
}
