#include "camera/AspectLimit.h"

#include "camera/ScaleWidthCamera.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"

#include <limits>

void AspectLimit::awake() {
    // The bars are the clear colour of a camera under the main one that draws nothing.
    Object* o = Object::create("Bars", &object());
    Camera* bars = o->addComponent<Camera>();
    // The lowest depth draws first, so the main camera paints over it.
    bars->setDepth(std::numeric_limits<float>::lowest());
    bars->setCullingMask(0);
    bars->setBackgroundColor(barColor);
    bars_ = bars;
}

void AspectLimit::update() {
    Camera* cam = getComponent<Camera>();
    const ScaleWidthCamera* fitter = getComponent<ScaleWidthCamera>();
    const Vec2i screen = Engine::current().screenSize();
    if (!cam || !fitter || screen.x <= 0 || screen.y <= 0) return;
    if (Camera* bars = bars_.get()) bars->setBackgroundColor(barColor);
    const float aspect = float(screen.x) / float(screen.y);
    const float width = float(fitter->targetWidth) / fitter->pixelsToUnits;
    if (aspect > maxAspect) {
        const float w = maxAspect / aspect;
        cam->setRect(Rect((1.f - w) * 0.5f, 0, w, 1));
        cam->setOrthographicSize(width / maxAspect * 0.5f);
    } else if (aspect < minAspect) {
        // The width stays the design's; the height stops at the tallest shape.
        const float h = aspect / minAspect;
        cam->setRect(Rect(0, (1.f - h) * 0.5f, 1, h));
        cam->setOrthographicSize(width / minAspect * 0.5f);
    } else {
        cam->setRect(Rect(0, 0, 1, 1));
    }
}
