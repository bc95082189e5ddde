/*
 * Fits one camera's viewport to a wanted aspect ratio and reports sizes and mouse positions
 * relative to it. awake() picks the camera, copies the component's ratio into the shared static
 * and calls SetCamera(), which also creates or removes the black camera behind the bars. Camera
 * and ratio are static, so a later awake() that finds a camera replaces both for all callers.
 */
#include "camera/CameraRatio.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

#include <algorithm>
#include <limits>

float CameraRatio::wantedAspectRatio = 1.7777778f;
Ref<Camera> CameraRatio::cam;
Ref<Camera> CameraRatio::backgroundCam;

namespace {
Vec2 screenSize() {
    const Vec2i s = Engine::current().screenSize();
    return {float(s.x), float(s.y)};
}
// Ratios compare at two decimals, truncated, so 1280x720 (1.7777...) matches 16:9.
int twoDecimals(float ratio) { return int(ratio * 100.f); }
Rect viewport() {
    const Camera* c = CameraRatio::cam.get();
    // Without a camera the queries below treat the full screen as the view.
    return c ? c->rect() : Rect(0, 0, 1, 1);
}
}  // namespace

void CameraRatio::awake() {
    Camera* own = getComponent<Camera>();
    cam = own ? own : Camera::main();
    if (!cam) {
        Log::error("No camera available");
        return;
    }
    wantedAspectRatio = _wantedAspectRatio;
    SetCamera();
}

void CameraRatio::SetCamera() {
    Camera* c = cam.get();
    if (!c) return;
    const Vec2 s = screenSize();
    if (s.x <= 0 || s.y <= 0) return;
    const float a = s.x / s.y;
    if (twoDecimals(a) == twoDecimals(wantedAspectRatio)) {
        c->setRect(Rect(0, 0, 1, 1));
        // A full-screen view leaves no bars to paint.
        if (Camera* bg = backgroundCam.get()) Object::destroy(&bg->object());
        backgroundCam = nullptr;
        return;
    }
    if (wantedAspectRatio < a) {
        const float w = wantedAspectRatio / a;
        c->setRect(Rect((1.f - w) * 0.5f, 0, w, 1));
    } else {
        // A 4:3 screen with 16:9 wanted gives h = 0.75, so a bar of 0.125 above and below.
        const float h = a / wantedAspectRatio;
        c->setRect(Rect(0, (1.f - h) * 0.5f, 1, h));
    }
    if (!backgroundCam) {
        Object* o = Object::create("BackgroundCam");
        Camera* bg = o->addComponent<Camera>();
        bg->setDepth(float(std::numeric_limits<int>::min()));
        bg->setClearFlags(Camera::ClearFlags::SolidColor);
        bg->setBackgroundColor(Color(0, 0, 0, 1));
        bg->setCullingMask(0);
        backgroundCam = bg;
    }
}

int CameraRatio::screenWidth() { return int(viewport().width * screenSize().x); }
int CameraRatio::screenHeight() { return int(viewport().height * screenSize().y); }
int CameraRatio::xOffset() { return int(viewport().x * screenSize().x); }
int CameraRatio::yOffset() { return int(viewport().y * screenSize().y); }

Rect CameraRatio::screenRect() {
    const Rect v = viewport();
    const Vec2 s = screenSize();
    return {v.x * s.x, v.y * s.y, v.width * s.x, v.height * s.y};
}

Vec3 CameraRatio::mousePosition() {
    const Vec2 p = Input::mousePosition();
    // Relative to the viewport's corner, so it is negative over the left or bottom bar.
    return {p.x - float(xOffset()), p.y - float(yOffset()), 0.f};
}

Vec2 CameraRatio::guiMousePosition() {
    const Rect r = screenRect();
    const Vec2 p = Input::mousePosition();
    // Stays in whole-screen coordinates, but a pointer over a bar is moved to the nearest viewport
    // edge.
    return {std::clamp(p.x, r.x, r.x + r.width), std::clamp(p.y, r.y, r.y + r.height)};
}
