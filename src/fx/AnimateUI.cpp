/*
 * Builds its tween when the object is enabled with runAgain set, killing the one before. The done
 * callback sets runAgain, so a later enable plays the animation again. Entrance, rotation and
 * scale end in configure(), while transition() is given the id and the callbacks directly.
 */
#include "fx/AnimateUI.h"

#include <cmath>

namespace {
const std::string kId = "general_ui_";
}

void AnimateUI::onEnable() {
    if (runAgain) setup();
}

void AnimateUI::stop() { tweener.pause(); }

void AnimateUI::play() { tweener.play().autoKill(false).restart(true); }

void AnimateUI::setup() {
    tweener.kill();
    // The callbacks may outlive this component, so they hold a Ref and test it.
    Ref<AnimateUI> self(this);
    auto done = [self] {
        if (self) self->runAgain = true;
    };
    switch (typeAnimation) {
        case TypeAnimation::Entrance: {
            // The resting place is the one it had the first time: an element hidden part way
            // through its slide would otherwise come to rest there from then on.
            if (!hasRest_) rest_ = position2D(object());
            hasRest_ = true;
            const Vec2 edge = screenEdgeOffset(object(), rest_, entranceDirection);
            const bool in = entranceOrientation == EntranceOrientation::In;
            const Vec2 from = in ? edge : rest_, to = in ? rest_ : edge;
            // The jump to the start comes before the tween is made, so In slides from edge to rest
            // and Out from rest to edge.
            setPosition2D(object(), from);
            const float z = transform().position().z;
            tweener = tween::move(transform(), {to.x, to.y, z}, duration);
            break;
        }
        case TypeAnimation::Transition:
            transition(
                true, kId,
                [self] {
                    if (self) self->mirror();
                },
                done);
            return;
        case TypeAnimation::Rotation:
            tweener = rotateBy(rotationRange);
            break;
        case TypeAnimation::Scale:
            tweener = pulse();
            break;
        default:
            return;
    }
    configure(tweener, kId, done);
}

void AnimateUI::mirror() {
    if (!transitionBackEffect) return;
    const Vec3 e = transform().eulerAngles();
    // The half degree allows for rounding in the angles. One call turns 0 into 180, the next turns
    // 180 back into 0.
    const bool flat = std::abs(e.y) < 0.5f;
    if (transitionOrientation == OrientationType::X)
        transform().setEulerAngles({e.x, flat ? 180.f : 0.f, e.z});
    else
        transform().setEulerAngles({flat ? 180.f : 0.f, e.y, e.z});
}
