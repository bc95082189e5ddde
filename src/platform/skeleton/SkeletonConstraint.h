#pragma once
// SkeletonConstraint: a component that adjusts a skeleton's bones every frame after the
// animation has posed them (eyes that look at something, a bone that follows a target).
// While enabled it is registered with a SkeletonAnimation: the one given with setSkeleton, else
// the nearest one on its own object or a parent. Subclasses that override onEnable, start or
// onDisable must call the base version.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Skeleton;
class SkeletonAnimation;

class SkeletonConstraint : public Component {
public:
    SkeletonConstraint() = default;
    /// A copy keeps the chosen skeleton (remapped into a copied hierarchy) and registers itself.
    SkeletonConstraint(const SkeletonConstraint& other)
        : Component(other), chosen_(other.chosen_) {}

    /// Called by the SkeletonAnimation in its update, after posing, in registration order.
    /// It may change bones' local pose; world transforms are recomputed after all constraints
    /// ran (call skeleton.updateWorldTransform() to read them back sooner).
    virtual void apply(Skeleton& skeleton) = 0;

    /// Picks the skeleton explicitly (re-registers when enabled). Null goes back to the default.
    void setSkeleton(SkeletonAnimation* skeleton);
    /// The skeleton it is registered with, or nullptr.
    SkeletonAnimation* skeleton() const { return registered_.get(); }

    void onEnable() override;
    void start() override;
    void onDisable() override;

private:
    void registerWithSkeleton();
    void unregisterFromSkeleton();

    Ref<SkeletonAnimation> chosen_;
    Ref<SkeletonAnimation> registered_;
};
