#include "input/ColliderPointer.h"

#include "input/TouchDispatcher.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics2D.h"

#include <exception>

void ColliderPointer::notify(Object& target, bool down) {
    for (std::size_t i = 0; i < target.componentCount(); ++i) {
        Component* c = target.component(i);
        auto* handler = dynamic_cast<ColliderPointerHandler*>(c);
        if (!handler || !c->isActiveAndEnabled()) continue;
        try {
            down ? handler->onMouseDown() : handler->onMouseUp();
        } catch (const std::exception& e) {
            Log::error("{} on '{}' threw in {}: {}", c->typeName(), target.path(),
                       down ? "onMouseDown" : "onMouseUp", e.what());
        }
    }
}

void ColliderPointer::earlyUpdate() {
    const Touch* primary = nullptr;
    for (const Touch& t : Input::touches()) {
        if (t.fingerId == 0) primary = &t;
    }
    const bool mouseDown = Input::getMouseButtonDown(0);
    const bool fingerDown = primary && primary->phase == TouchPhase::Began;
    const bool mouseUp = Input::getMouseButtonUp(0);
    const bool fingerUp =
        primary && (primary->phase == TouchPhase::Ended || primary->phase == TouchPhase::Canceled);

    if ((source_ == Source::Mouse && mouseUp) || (source_ == Source::Finger && fingerUp)) {
        source_ = Source::None;
        if (Object* o = target_.get()) notify(*o, false);
        target_ = nullptr;
    }
    if (source_ != Source::None || !(mouseDown || fingerDown)) return;
    const Vec2 screen = mouseDown ? Input::mousePosition() : primary->position;
    const RaycastHit2D hit =
        Physics2D::raycast(Vec2(TouchDispatcher::screenToWorld(screen)), Vec2(0.f));
    if (!hit || !hit.object) return;
    source_ = mouseDown ? Source::Mouse : Source::Finger;
    target_ = hit.object;
    notify(*hit.object, true);
}
