/*
 * Pairs pointer presses with releases. earlyUpdate() closes the press under way before it looks
 * for a new one, finding the collider with a zero-length ray at the pointer's world position.
 * pressOn() fills pressed_ and release() empties it, while source_ remembers which device began
 * the press so that the other one cannot end it.
 */
#include "input/ColliderPointer.h"

#include "input/TouchDispatcher.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics2D.h"

#include <exception>

namespace {
// Logging the exception here lets the caller's loop go on to the remaining handlers.
void call(Component& c, ColliderPointerHandler& handler, bool down) {
    try {
        down ? handler.onMouseDown() : handler.onMouseUp();
    } catch (const std::exception& e) {
        Log::error("{} on '{}' threw in {}: {}", c.typeName(), c.object().path(),
                   down ? "onMouseDown" : "onMouseUp", e.what());
    }
}
}  // namespace

void ColliderPointer::pressOn(Object& target) {
    // Index loop and a second pass: a handler may add components while we walk.
    std::vector<Ref<Component>> hearing;
    for (std::size_t i = 0; i < target.componentCount(); ++i) {
        Component* c = target.component(i);
        if (dynamic_cast<ColliderPointerHandler*>(c) && c->isActiveAndEnabled()) {
            hearing.emplace_back(c);
        }
    }
    for (const Ref<Component>& ref : hearing) {
        Component* c = ref.get();
        // An earlier handler may have switched this one off or destroyed it; then it hears neither
        // the down nor the up.
        if (!c || !c->isActiveAndEnabled()) continue;
        // Recorded before the call, so a handler that throws on the way down is still told of the
        // up.
        pressed_.push_back(ref);
        call(*c, *dynamic_cast<ColliderPointerHandler*>(c), true);
    }
}

void ColliderPointer::release() {
    const std::vector<Ref<Component>> pressed = std::move(pressed_);
    pressed_.clear();
    for (const Ref<Component>& ref : pressed) {
        if (Component* c = ref.get(); c && !c->isDestroying()) {
            call(*c, *dynamic_cast<ColliderPointerHandler*>(c), false);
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
        release();
    }
    if (source_ != Source::None || !(mouseDown || fingerDown)) return;
    // With both down in one frame the mouse wins; otherwise fingerDown is true, so primary is not
    // null.
    const Vec2 screen = mouseDown ? Input::mousePosition() : primary->position;
    const RaycastHit2D hit =
        Physics2D::raycast(Vec2(TouchDispatcher::screenToWorld(screen)), Vec2(0.f));
    if (!hit || !hit.object) return;
    source_ = mouseDown ? Source::Mouse : Source::Finger;
    pressOn(*hit.object);
}
