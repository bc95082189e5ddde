/*
 * Shifts a group of eye bones towards a target by one shared offset, so the eyes stay parallel.
 * The first apply() on a skeleton takes resting points from the setup pose through measure();
 * later calls reuse them and only advance the world-space offsets. The bone pointers belong to the
 * measured skeleton, so a different skeleton is measured afresh.
 */
#include "fx/FixedSkeletonUtilityEyeConstraint.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/skeleton/Bone.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonAnimation.h"

namespace {

/// A point of a bone's parent space in world space (the parent follows the animation).
Vec3 toWorld(const Bone& bone, Vec2 inParent, const Transform& space) {
    // A bone without a parent already has its position in skeleton space.
    const Vec2 p = bone.parent() ? bone.parent()->localToWorld(inParent) : inParent;
    return space.transformPoint({p, 0.f});
}

}  // namespace

void FixedSkeletonUtilityEyeConstraint::measure(Skeleton& skeleton) {
    measured_ = true;
    origins.clear();
    bones_.clear();
    bool first = true;
    Vec2 lo{0.f}, hi{0.f};
    for (const std::string& eye : eyes) {
        Bone* bone = skeleton.findBone(eye);
        if (!bone) {
            Log::warn("FixedSkeletonUtilityEyeConstraint: no bone '{}' on '{}'", eye, name());
            continue;
        }
        // Back to the setup pose first, or x and y would hold whatever the animation had reached.
        bone->setToSetupPose();
        const Vec2 p{bone->x, bone->y};
        // The first eye found seeds both corners. Starting from zero, eyes at x 2 and 4 would
        // centre on 2 instead of 3.
        lo = first ? p : glm::min(lo, p);
        hi = first ? p : glm::max(hi, p);
        first = false;
        // origins, bones_ and offsets_ share one index, so a name that is not found is left out of
        // all three.
        origins.push_back(p);
        bones_.push_back(bone);
    }
    centerPoint = (lo + hi) * 0.5f;
    offsets_.assign(origins.size(), Vec3(0.f));
}

void FixedSkeletonUtilityEyeConstraint::apply(Skeleton& skeleton) {
    if (!measured_ || &skeleton != measuredOn_) {
        measuredOn_ = &skeleton;
        measure(skeleton);
    }
    const SkeletonAnimation* owner = this->skeleton();
    if (!owner || bones_.empty()) return;
    const Transform& space = owner->transform();
    if (target) targetPosition = target->position();
    Vec3 look = targetPosition - toWorld(*bones_[0], centerPoint, space);
    look.z = 0.f;
    // A target nearer than one unit keeps its short vector: at 0.4 units with a radius of 0.5 the
    // eyes move 0.2. This also avoids normalising a zero vector.
    if (glm::length(look) > 1.f) look = glm::normalize(look);
    const float step = speed * Time::deltaTime();
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        Bone& bone = *bones_[i];
        // Held as an offset from the resting place, so an eye keeps to its radius while the
        // character moves.
        const Vec3 goal = look * radius, d = goal - offsets_[i];
        const float len = glm::length(d);
        // Landing on the goal within one step prevents overshoot and a division by zero when the
        // eye is already there.
        offsets_[i] = len <= step ? goal : offsets_[i] + d / len * step;
        const Vec3 world = toWorld(bone, origins[i], space) + offsets_[i];
        const Vec3 local = space.inverseTransformPoint(world);
        bone.setWorldPosition({local.x, local.y});
    }
}
