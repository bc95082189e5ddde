/*
 * While a shake is active, each update puts the object at a fresh random offset from the saved
 * resting position, so the offsets do not add up. The first update that finds no time left clears
 * the flag and restores that position.
 */
#include "camera/CameraShake.h"

#include "platform/core/Random.h"
#include "platform/core/Time.h"

void CameraShake::initShake() {
    Transform* t = camTransform.get();
    if (!t) return;
    // A shake started during a shake keeps the resting place of the first.
    if (!shakeIsActive) originalPos = t->localPosition();
    shakeIsActive = true;
}

// During a running shake this replaces the strength and the time left; it does not add to them.
void CameraShake::initShake(float amount, float duration) {
    shakeAmount = amount;
    shakeDuration = duration;
    initShake();
}

void CameraShake::update() {
    Transform* t = camTransform.get();
    if (!shakeIsActive || !t) return;
    if (shakeDuration > 0.f) {
        t->setLocalPosition(originalPos + Random::insideUnitSphere() * shakeAmount);
        // With a decreaseFactor of 2, a duration of 1 is used up in half a second.
        shakeDuration -= Time::deltaTime() * decreaseFactor;
        return;
    }
    shakeIsActive = false;
    shakeDuration = 0.f;
    t->setLocalPosition(originalPos);
}
