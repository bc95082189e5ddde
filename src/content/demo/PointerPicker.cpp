/*
 * Takes the first press of a frame, casts a ray at it and moves the tint to the sprite it hits;
 * tinted_ and tintedColor_ remember what to undo.
 */
#include "content/demo/PointerPicker.h"

#include "platform/input/Input.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/EventSystem.h"

void PointerPicker::update() {
    if (EventSystem::pointerOverUI()) return;
    for (const Touch& t : Input::touches()) {
        if (t.phase == TouchPhase::Began) return pick(t.position);
    }
    if (Input::getMouseButtonDown(0)) pick(Input::mousePosition());
}

void PointerPicker::pick(Vec2 screen) {
    const Camera* cam = Camera::main();
    if (!cam) return;
    const Vec2 world(cam->screenToWorld(Vec3(screen, 0.f)));
    const RaycastHit2D hit = Physics2D::raycast(world, Vec2(0.f));
    SpriteRenderer* renderer = hit ? hit.object->getComponent<SpriteRenderer>() : nullptr;
    if (renderer && renderer == tinted_.get()) return;
    // Has to run before tinted_ is overwritten, or the previous sprite would stay tinted.
    restore();
    if (!renderer) return;
    tinted_ = renderer;
    tintedColor_ = renderer->color();
    // The tint multiplies each channel: a green of 0.8 becomes 0.8 * 0.45 = 0.36.
    renderer->setColor(Color::fromVec4(tintedColor_.toVec4() * tint.toVec4()));
}

void PointerPicker::restore() {
    if (SpriteRenderer* r = tinted_.get()) r->setColor(tintedColor_);
    tinted_ = nullptr;
}
