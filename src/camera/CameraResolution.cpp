/*
 * Each update compares the screen size with the last one fitted and, if they differ, computes a
 * centred viewport in fractions of the screen.
 */
#include "camera/CameraResolution.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

void CameraResolution::update() {
    const Vec2i screen = Engine::current().screenSize();
    if (screen.x != ScreenSizeX || screen.y != ScreenSizeY) RescaleCamera();
}

void CameraResolution::RescaleCamera() {
    const Vec2i screen = Engine::current().screenSize();
    Camera* cam = getComponent<Camera>();
    if (cam && screen.x > 0 && screen.y > 0) {
        // r is the screen's aspect over 16:9. 2400x1080 gives 1.25, so the viewport is 0.8 wide
        // from x 0.1; 4:3 gives 0.75, so it is 0.75 high from y 0.125.
        const float r = (float(screen.x) / float(screen.y)) / 1.7777778f;
        cam->setRect(r >= 1.f ? Rect((1.f - 1.f / r) * 0.5f, 0, 1.f / r, 1)
                              : Rect(0, (1.f - r) * 0.5f, 1, r));
    }
    ScreenSizeX = screen.x;
    ScreenSizeY = screen.y;
}
