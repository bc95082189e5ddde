/*
 * Keeps a press in isOutGameObject, actualTouchFingerId and the shared fingerIds, which press()
 * and release() change together. Both a began on the object and a slide onto it can lead to
 * press(); an end or a slide off by the holding finger leads to release().
 */
#include "input/TouchGameObject.h"

#include "platform/physics/Physics2D.h"

bool TouchGameObject::hitsThis(Vec2 touchPosition) {
    touchOn = Physics2D::raycast(touchPosition, Vec2(0.f));
    return touchOn && touchOn.object.get() == &object();
}

void TouchGameObject::onTouchBegan(int id, Vec2 pos) {
    const bool hit = hitsThis(pos);
    if (hit && object().activeInHierarchy() && !holdsFinger(id) && isOutGameObject && uiAllows()) {
        press(id, pos);
    }
}

void TouchGameObject::onTouchPressed(int id, Vec2 pos) {
    if (hitsThis(pos)) {
        if (!holdsFinger(id) && touchFromOut && isOutGameObject && object().activeInHierarchy() &&
            uiAllows()) {
            press(id, pos);
        }
    } else if (id == actualTouchFingerId && !isOutGameObject) {
        release(id, pos);
    }
}

void TouchGameObject::onTouchEnded(int id, Vec2 pos) {
    if (id == actualTouchFingerId && !isOutGameObject) release(id, pos);
}

void TouchGameObject::onTouchCanceled(int id, Vec2 pos) {
    // Setting the flag here bypasses release(), and a later ended from this finger finds nothing
    // to release.
    if (id == actualTouchFingerId) isOutGameObject = true;
    TouchHandlerInterface::onTouchCanceled(id, pos);
}

void TouchGameObject::press(int id, Vec2 pos) {
    isOutGameObject = false;
    fingerIds.push_back(id);
    onTouched.invoke();
    if (touchBeganCallback) touchBeganCallback(id, pos);
    actualTouchFingerId = id;
}

void TouchGameObject::release(int id, Vec2 pos) {
    isOutGameObject = true;
    offTouched.invoke();
    if (touchEndedCallback) touchEndedCallback(id, pos);
    // The claim on the finger is given up after the listeners have run.
    releaseFinger(actualTouchFingerId);
    actualTouchFingerId = -1;
}
