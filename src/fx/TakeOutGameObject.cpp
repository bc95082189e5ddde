/*
 * Places an object just outside the right of the view, or leaves it alone when there is no main
 * camera.
 */
#include "fx/TakeOutGameObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace TakeOutGameObject {

void Right(Object& gameObject) {
    const Renderer* r = gameObject.getComponent<Renderer>();
    const Camera* cam = Camera::main();
    if (!cam) return;
    const float width = r ? r->bounds().size().x : 0.f;
    const Vec2i screen = Engine::current().screenSize();
    const float edge = cam->screenToWorld({float(screen.x), float(screen.y), 0.f}).x;
    Vec3 p = gameObject.transform().position();
    // With a width of 2 and the edge at 9, x becomes 11, so a centred sprite spans 10 to 12.
    p.x = width + edge;
    gameObject.transform().setPosition(p);
}

}  // namespace TakeOutGameObject
