/*
 * Turns the target width into a height through the screen's aspect: 640 on a 1280x720 screen gives
 * 360, a camera size of 1.8. A screen without area is skipped, which avoids a division by zero.
 */
#include "camera/ScaleWidthCamera.h"

#include "platform/core/Engine.h"

void ScaleWidthCamera::update() {
    const Vec2i screen = Engine::current().screenSize();
    if (screen.x <= 0 || screen.y <= 0) return;
    height = heightForScreen(float(screen.x), float(screen.y));
    if (Camera* cam = camera.get()) cam->setOrthographicSize(sizeFor(float(height)));
}
