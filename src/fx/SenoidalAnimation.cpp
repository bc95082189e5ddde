/*
 * Sways an object around the position and angle stored in awake(), with one progress clock driving
 * x, y and rotation.
 */
#include "fx/SenoidalAnimation.h"

#include "platform/core/Time.h"

#include <cmath>

void SenoidalAnimation::awake() {
    position = transform().position();
    startAngle = transform().eulerAngles().z;
}

void SenoidalAnimation::update() {
    if (!work) return;
    if (!activeWithDistance || !target) {
        step();
        return;
    }
    const Vec3 a = transform().position(), b = target->position();
    if (glm::length(Vec2(a.x - b.x, a.y - b.y)) < minDistance) {
        // hasCome limits the reset to the first frame of each approach.
        if (startValueWithDistance && !hasCome) progress = startValue;
        hasCome = true;
        step();
    } else {
        // Out of range the clock stands still and the object holds its pose.
        hasCome = false;
    }
}

void SenoidalAnimation::step() {
    progress += Time::deltaTime();
    const float x = sinInX ? std::sin(progress * velocityInX) * factorOfX : 0.f;
    const float y = sinInY ? std::sin(progress * velocityInY) * factorOfY : 0.f;
    // Half the range each way: 45 swings 22.5 degrees to either side.
    if (sinInAngle)
        transform().setEulerAngles(
            {0.f, 0.f, rangeOfAngle * 0.5f * std::sin(progress * rps) + startAngle});
    // Set from the stored position, so no drift builds up.
    transform().setPosition(position + Vec3(x, y, 0.f));
}
