#pragma once
// Eyes of a skeletal character that look towards a target: each eye bone sits within `radius`
// of its resting place, on the side of the target, and glides there at `speed`. Register it on
// the character's SkeletonAnimation (its own object or a parent).
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/skeleton/SkeletonConstraint.h"

class Bone;

#include <string>
#include <vector>

class FixedSkeletonUtilityEyeConstraint : public SkeletonConstraint {
public:
    /// The eye bones, by name.
    std::vector<std::string> eyes;
    /// World units.
    float radius = 0.5f;
    Ref<Transform> target;
    /// Last known target position (kept while there is no target).
    Vec3 targetPosition{0.f};
    /// World units per second.
    float speed = 10.f;
    /// Each eye's resting place and the centre of the eyes, in the eye bones' parent space.
    std::vector<Vec2> origins;
    Vec2 centerPoint{0.f};

    void apply(Skeleton& skeleton) override;

private:
    void measure(Skeleton& skeleton);
    bool measured_ = false;
    const Skeleton* measuredOn_ = nullptr;
    std::vector<Bone*> bones_;
    /// Where each eye is, from its resting place, in world units.
    std::vector<Vec3> offsets_;
};
