/*
 * Carries a sprite with the one finger that pressed on its collider. The press records that finger
 * and the collider's extent about the object's position; each held event and the release then turn
 * the finger's position into a target, which moves the body if there is one and the transform
 * otherwise. Release and cancel both free the finger, but only a release with a body reports a
 * speed.
 */
#include "input/DragGameObject.h"

#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

void DragGameObject::start() {
    TouchHandlerInterface::start();
    rigidbody2D = getComponent<Rigidbody2D>();
    if (rigidbody2D) rigidbodyType2D = rigidbody2D->bodyType();
}

void DragGameObject::onTouchBegan(int touchFingerId, Vec2 touchPosition) {
    // Runs for every finger, even while another holds the object, so touchOn does not tell what is
    // being held.
    touchOn = Physics2D::raycast(touchPosition, Vec2(0.f));
    if (!touchOn || touchOn.object.get() != &object() || dragFingerId != -1) return;
    dragFingerId = touchFingerId;
    if (Rigidbody2D* body = rigidbody2D.get()) {
        body->setConstraints(Rigidbody2D::Constraints::FreezeRotation);
        body->setAngularVelocity(0.f);
        body->setRotation(0.f);
        body->setVelocity(Vec2(0.f));
        lastTouchPosition = touchPosition;
    }
    if (dragType == DragType::Delta) touchDelta = Vec2(transform().position()) - touchPosition;
    const Bounds shape = touchOn.collider->bounds();
    shapeMin = Vec2(shape.min() - transform().position());
    shapeMax = Vec2(shape.max() - transform().position());
}

void DragGameObject::onTouchPressed(int touchFingerId, Vec2 touchPosition) {
    if (touchFingerId != dragFingerId || dragFingerId == -1) return;
    computeTarget(touchPosition);
    Rigidbody2D* body = rigidbody2D.get();
    if (!body) {
        transform().setPosition(positionTemp);
        return;
    }
    body->MovePosition(Vec2(positionTemp));
    body->setVelocity(Vec2(0.f));
    // A frame of no time says nothing about the speed: the last measured one stands.
    if (const float dt = Time::deltaTime(); dt > 0.f)
        finalVelocity = (touchPosition - lastTouchPosition) / dt;
    lastTouchPosition = touchPosition;
}

void DragGameObject::onTouchEnded(int touchFingerId, Vec2 touchPosition) {
    if (touchFingerId != dragFingerId || dragFingerId == -1) return;
    computeTarget(touchPosition);
    if (Rigidbody2D* body = rigidbody2D.get()) {
        body->MovePosition(Vec2(positionTemp));
        // The body is restored and the finger freed before the callback, so a velocity set there
        // acts on the restored body and isTouch() is already false.
        restoreBody();
        dragFingerId = -1;
        if (onEndDragCallback) onEndDragCallback(finalVelocity);
    } else {
        transform().setPosition(positionTemp);
        dragFingerId = -1;
    }
}

void DragGameObject::onTouchCanceled(int touchFingerId, Vec2 touchPosition) {
    if (touchFingerId == dragFingerId && dragFingerId != -1) {
        restoreBody();
        dragFingerId = -1;
    }
    TouchHandlerInterface::onTouchCanceled(touchFingerId, touchPosition);
}

void DragGameObject::computeTarget(Vec2 touchPosition) {
    Vec2 at = touchPosition;
    if (dragType == DragType::Delta) at += touchDelta;
    if (area) {
        // Limits for the object's position, not its edges: with an area of 0 to 10 and a collider
        // reaching from -1 to +2 about the position, x may run from 1 to 8.
        Vec2 lo = Vec2(area->min()) - shapeMin, hi = Vec2(area->max()) - shapeMax;
        // An area narrower than the shape holds it at the middle.
        const Vec2 mid = (lo + hi) * 0.5f;
        // With an area of 0 to 2 and that same collider, lo is 1 and hi is 0; both become 0.5,
        // which keeps the clamp's bounds in order.
        lo = glm::min(lo, mid);
        hi = glm::max(hi, mid);
        at = glm::clamp(at, lo, hi);
    }
    positionTemp = Vec3(at, transform().position().z);
}

void DragGameObject::restoreBody() {
    Rigidbody2D* body = rigidbody2D.get();
    if (!body) return;
    body->setBodyType(rigidbodyType2D);
    body->setConstraints(Rigidbody2D::Constraints::None);
}
