/*
 * Keeps an enabled constraint registered with one skeleton component, remembering the target in
 * registered_ so that removal reaches the same one even after the choice changes.
 */
#include "platform/skeleton/SkeletonConstraint.h"

#include "platform/skeleton/SkeletonAnimation.h"

void SkeletonConstraint::setSkeleton(SkeletonAnimation* skeleton) {
    chosen_ = skeleton;
    if (isActiveAndEnabled()) {
        // The old target must be left first: registering overwrites registered_, and the previous
        // skeleton would go on applying this constraint.
        unregisterFromSkeleton();
        registerWithSkeleton();
    }
}

void SkeletonConstraint::onEnable() { registerWithSkeleton(); }

// A skeleton added to the object after this component was enabled is found here.
void SkeletonConstraint::start() {
    if (!registered_) registerWithSkeleton();
}

void SkeletonConstraint::onDisable() { unregisterFromSkeleton(); }

void SkeletonConstraint::registerWithSkeleton() {
    SkeletonAnimation* target =
        chosen_ ? chosen_.get() : object().getComponentInParent<SkeletonAnimation>();
    if (!target) return;
    target->registerConstraint(this);
    registered_ = target;
}

void SkeletonConstraint::unregisterFromSkeleton() {
    if (SkeletonAnimation* target = registered_.get()) target->unregisterConstraint(this);
    registered_ = nullptr;
}
