/*
 * Each late update builds an aim point from the target's position, a horizontal look-ahead and the
 * depth offset taken when the target was adopted, then moves every axis towards it with
 * smoothDamp. The velocity kept per axis carries the motion from frame to frame. The target's
 * position is stored last, because the next frame's look-ahead depends on how far it moved since.
 * A frame without a target is spent on the search and does not move the camera.
 */
#include "camera/FollowCamera.h"

#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

namespace Helpers {

float smoothDamp(float current, float aim, float& velocity, float smoothTime, float deltaTime) {
    // Keeps the division below finite when the smoothing time is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x). It stays between 0 and 1 for any x from 0 up, so a long frame damps
    // more strongly and does not make the motion blow up.
    const float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - aim;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float output = aim + (change + temp) * e;
    // Past the aim point: stop on it.
    if ((aim - current > 0.f) == (output > aim)) {
        output = aim;
        // output already equals aim here, so the velocity becomes 0 and the next call starts from
        // rest.
        velocity = deltaTime > 0.f ? (output - aim) / deltaTime : 0.f;
    }
    return output;
}

void FollowCamera::start() { takeTarget(); }

void FollowCamera::takeTarget() {
    if (!target) return;
    lastTargetPosition = target->position();
    // With the camera at z -10 and the target at z 0 this is -10; adding it to the aim keeps that
    // distance.
    offsetZ = transform().position().z - lastTargetPosition.z;
}

void FollowCamera::findPlayer() {
    if (float(Time::time()) < nextTimeToSearch) return;
    // A target found later is taken as one given from the start: keeping an offset of 0 would
    // put the camera on the target's own plane.
    if (Object* player = Object::findWithTag("Player")) {
        target = Ref<Transform>(&player->transform());
        takeTarget();
    }
    nextTimeToSearch = float(Time::time()) + 0.5f;
}

void FollowCamera::lateUpdate() {
    if (!follow) return;
    if (!target) {
        findPlayer();
        return;
    }
    const float dt = Time::deltaTime();
    const Vec3 targetPosition = target->position();
    const float d = targetPosition.x - lastTargetPosition.x;
    // The threshold is a distance per frame, not a speed: 0.1 at 60 frames per second means the
    // target must exceed 6 units per second.
    if (std::abs(d) > lookAheadMoveThreshold) {
        lookAheadPos = {lookAheadFactor * (d >= 0.f ? 1.f : -1.f), 0.f, 0.f};
    } else {
        const float len = glm::length(lookAheadPos), step = dt * lookAheadReturnSpeed;
        // The first case also catches a length of 0, which would otherwise be divided by. At 0.5
        // units per second a look-ahead of 3 takes 6 seconds to fade.
        lookAheadPos = len <= step ? Vec3(0.f) : lookAheadPos * ((len - step) / len);
    }
    const Vec3 aim = targetPosition + lookAheadPos + Vec3(0.f, 0.f, offsetZ);
    Vec3 p = transform().position();
    for (int axis = 0; axis < 3; ++axis)
        p[axis] = smoothDamp(p[axis], aim[axis], currentVelocity[axis], damping, dt);
    p.y = std::max(p.y, yPosRestriction);
    transform().setPosition(p);
    lastTargetPosition = targetPosition;
}

// The target and offsetZ are kept, so setting follow to true again resumes with them.
void FollowCamera::reset() {
    transform().setPosition({0.f, 0.f, -10.f});
    follow = false;
    lastTargetPosition = currentVelocity = lookAheadPos = Vec3(0.f);
}

}  // namespace Helpers
