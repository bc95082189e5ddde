/*
 * Works out off-screen positions for sliding elements by moving a point one full screen size along
 * one axis. The size comes from the engine's pixels for an object with a UIRect and from the main
 * camera's view otherwise.
 */
#include "fx/ScreenEdge.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIRect.h"

namespace {

Vec2 screenSize(const Object& element) {
    if (element.getComponent<UIRect>()) {
        const Vec2i px = Engine::current().screenSize();
        return {float(px.x), float(px.y)};
    }
    // A scene object slides by the view, not by 1920 of its own units.
    if (const Camera* cam = Camera::main()) {
        // The orthographic size is half the view's height: 5 gives a height of 10 and, at an
        // aspect of 1.5, a width of 15.
        const float h = cam->orthographicSize() * 2.f;
        return {h * cam->aspect(), h};
    }
    // Without a camera the offset is zero, so the element stays where it is.
    return {0.f, 0.f};
}

}  // namespace

Vec2 screenEdgeOffset(const Object& element, Vec2 p, ScreenEdge edge) {
    const Vec2 size = screenSize(element);
    switch (edge) {
        case ScreenEdge::Top:
            return {p.x, p.y + size.y};
        case ScreenEdge::Right:
            return {p.x + size.x, p.y};
        case ScreenEdge::Bottom:
            return {p.x, p.y - size.y};
        case ScreenEdge::Left:
            return {p.x - size.x, p.y};
    }
    return p;
}

Vec2 position2D(const Object& o) {
    const Vec3 p = o.transform().position();
    return {p.x, p.y};
}

void setPosition2D(Object& o, Vec2 p) {
    o.transform().setPosition({p.x, p.y, o.transform().position().z});
}
