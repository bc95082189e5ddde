/*
 * Sets the camera's size to half the screen height in world units: 1080 pixels at 100 per unit
 * give 5.4.
 */
#include "camera/PixelDensityCamera.h"

#include "platform/core/Engine.h"

void PixelDensityCamera::update() {
    if (Camera* cam = camera.get())
        cam->setOrthographicSize(float(Engine::current().screenSize().y) / pixelsToUnits * 0.5f);
}
