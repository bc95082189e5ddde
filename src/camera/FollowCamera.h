#pragma once
// A camera that follows a target horizontally with look-ahead and critically damped smoothing,
// after every update; without a target it looks for the object tagged "Player" twice a second.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace Helpers {

class FollowCamera : public Component {
public:
    Ref<Transform> target;
    /// Smoothing time in seconds.
    float damping = 1.f;
    /// World units of look-ahead.
    float lookAheadFactor = 3.f;
    /// World units per second at which the look-ahead decays.
    float lookAheadReturnSpeed = 0.5f;
    /// Horizontal move per frame that counts as moving.
    float lookAheadMoveThreshold = 0.1f;
    /// Lowest camera y.
    float yPosRestriction = -1.f;
    float offsetZ = 0.f;
    Vec3 lastTargetPosition{0.f};
    Vec3 currentVelocity{0.f};
    Vec3 lookAheadPos{0.f};
    /// Game time of the next search for a target.
    float nextTimeToSearch = 0.f;
    bool follow = true;

    void start() override;
    void lateUpdate() override;
    /// Home position, following off and the motion state cleared.
    void reset();

private:
    void takeTarget();
    void findPlayer();
};

/// Moves `current` towards `aim` without overshooting, as a critically damped spring with the
/// given smoothing time; `velocity` carries over between calls.
float smoothDamp(float current, float aim, float& velocity, float smoothTime, float deltaTime);

}  // namespace Helpers
