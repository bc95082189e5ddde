/*
 * Holds the arithmetic and the size check that the camera fitters share. Changing the target width
 * does not touch the camera; the new width shows at the next fitting, which for a
 * ScreenSizeFittedCamera comes with the next change of screen size.
 */
#include "camera/WidthFittedCamera.h"

#include "platform/core/Engine.h"
#include "platform/tween/Tween.h"

#include <cmath>

void WidthFittedCamera::setTargetWidth(int newTargetWidth, float time) {
    tween::to(float(targetWidth), float(newTargetWidth), time, [this](float v) {
        targetWidth = int(v);
    }).target(this);
}

void WidthFittedCamera::apply(float size, const Rect& viewport) const {
    Camera* cam = camera.get();
    if (!cam) return;
    cam->setOrthographicSize(size);
    cam->setRect(viewport);
}

// w must not be 0. A target width of 1770 on 2048x1536 gives 1327.5, which becomes 1328.
int WidthFittedCamera::heightForScreen(float w, float h) const {
    // nearbyint follows the default rounding mode: to nearest, halves to even.
    return int(std::nearbyint(float(targetWidth) / w * h));
}

void ScreenSizeFittedCamera::update() {
    const Vec2i screen = Engine::current().screenSize();
    if (screen.x == ScreenSizeX && screen.y == ScreenSizeY) return;
    // A screen without area is recorded but not fitted, so the return to a real size counts as a
    // change and is fitted then.
    if (screen.x > 0 && screen.y > 0) fit(float(screen.x), float(screen.y));
    ScreenSizeX = screen.x;
    ScreenSizeY = screen.y;
}
