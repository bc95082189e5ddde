/*
 * Converts points between world, screen and viewport space, and finds the enabled cameras. Each
 * conversion rebuilds its view from the current screen size, viewport and transform, so nothing is
 * cached between calls. Cameras register with the render system while enabled; when there is none,
 * lookups scan the engine's objects instead.
 */
#include "platform/render/Camera.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/RenderSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace {
struct View {
    Vec2 centre;  // viewport centre, screen pixels
    float scale;  // pixels per world unit
    Vec3 eye;
    float cs, sn;  // camera rotation about z
};

View viewOf(const Camera& cam) {
    const Rect px = cam.pixelRect();
    const Vec3 right = cam.transform().right();
    const float angle = std::atan2(right.y, right.x);
    // A size of zero would divide by zero below. With a viewport 1080 pixels high and size 5, the
    // scale is 1080 / 10 = 108 pixels per unit.
    const float size = cam.orthographicSize() != 0 ? cam.orthographicSize() : 1e-6f;
    return {px.center(), px.height / (2.f * size), cam.transform().position(), std::cos(angle),
            std::sin(angle)};
}

std::vector<Camera*> scanCameras() {
    std::vector<Camera*> out;
    if (!Engine::find()) return out;
    Engine::current().visitObjects([&](Object& o) {
        if (!o.activeSelf() || o.isDestroying()) return false;
        for (Camera* c : o.getComponents<Camera>()) {
            if (c->enabled()) out.push_back(c);
        }
        return true;
    });
    return out;
}
}  // namespace

// Both edges are clamped before the size is taken, so a viewport hanging off the screen shrinks
// rather than shifts: x -0.25 with width 0.5 covers 0 to 0.25, or 200 pixels of an 800 pixel
// screen. Without an engine the screen counts as 1 x 1.
Rect Camera::pixelRect() const {
    const Vec2i s = Engine::find() ? Engine::current().screenSize() : Vec2i(1, 1);
    const float w = float(s.x), h = float(s.y);
    // The part of the normalised rectangle inside the screen.
    const float x0 = std::clamp(rect_.x, 0.f, 1.f),
                x1 = std::clamp(rect_.x + rect_.width, 0.f, 1.f);
    const float y0 = std::clamp(rect_.y, 0.f, 1.f),
                y1 = std::clamp(rect_.y + rect_.height, 0.f, 1.f);
    return {x0 * w, y0 * h, std::max(0.f, x1 - x0) * w, std::max(0.f, y1 - y0) * h};
}

float Camera::aspect() const {
    const Rect px = pixelRect();
    return px.height > 0 ? px.width / px.height : 1.f;
}

Vec3 Camera::worldToScreen(const Vec3& world) const {
    const View v = viewOf(*this);
    const Vec3 d = world - v.eye;
    // Turns the offset by the opposite of the camera's angle. For a camera turned 90 degrees, cs
    // is 0 and sn is 1, so the world offset (0, 1) becomes (1, 0), to the right on screen.
    const Vec2 local(v.cs * d.x + v.sn * d.y, -v.sn * d.x + v.cs * d.y);
    const Vec2 p = v.centre + local * v.scale;
    return {p.x, p.y, d.z};
}

// Undoes worldToScreen in reverse order: remove the centre and scale, then rotate back. Change the
// two together.
Vec3 Camera::screenToWorld(const Vec3& screen) const {
    const View v = viewOf(*this);
    const Vec2 local = (Vec2(screen) - v.centre) / v.scale;
    const Vec2 d(v.cs * local.x - v.sn * local.y, v.sn * local.x + v.cs * local.y);
    return {v.eye.x + d.x, v.eye.y + d.y, v.eye.z + screen.z};
}

// Viewport coordinates are fractions of the clamped pixel rectangle, so (0.5, 0.5) lands on the
// camera's own x and y.
Vec3 Camera::viewportToWorld(const Vec3& viewport) const {
    const Rect px = pixelRect();
    return screenToWorld({px.x + viewport.x * px.width, px.y + viewport.y * px.height, viewport.z});
}

Vec3 Camera::worldToViewport(const Vec3& world) const {
    const Rect px = pixelRect();
    const Vec3 s = worldToScreen(world);
    return {px.width > 0 ? (s.x - px.x) / px.width : 0.f,
            px.height > 0 ? (s.y - px.y) / px.height : 0.f, s.z};
}

Camera* Camera::main() {
    std::vector<Camera*> scanned;
    const std::vector<Camera*>* list = nullptr;
    if (RenderSystem* rs = RenderSystem::find()) {
        list = &rs->cameras();
    } else {
        scanned = scanCameras();
        list = &scanned;
    }
    for (Camera* c : *list) {
        if (c->object().compareTag("MainCamera")) return c;
    }
    return list->empty() ? nullptr : list->front();
}

std::vector<Camera*> Camera::allCameras() {
    RenderSystem* rs = RenderSystem::find();
    std::vector<Camera*> out = rs ? rs->cameras() : scanCameras();
    // The stable sort keeps the list order of cameras whose depth and serial both match, as when
    // they were enabled without a render system and still have serial 0.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        if (a->depth_ != b->depth_) return a->depth_ < b->depth_;
        return a->enableSerial_ < b->enableSerial_;
    });
    return out;
}

void Camera::onEnable() {
    if (RenderSystem* rs = RenderSystem::find()) {
        // Each enable takes a fresh serial, so a camera switched off and on again sorts after
        // others of equal depth.
        enableSerial_ = rs->nextSerial();
        rs->addCamera(this);
    }
}

void Camera::onDisable() {
    if (RenderSystem* rs = RenderSystem::find()) rs->removeCamera(this);
}

void Camera::describe(nlohmann::json& out) const {
    out["orthographicSize"] = orthographicSize_;
    out["rect"] = {rect_.x, rect_.y, rect_.width, rect_.height};
    out["depth"] = depth_;
}
