/*
 * Picks an inherited tween builder by type at start and hands the result to configure() with the
 * id.
 */
#include "fx/AnimateGameObject.h"

namespace {
const std::string kId = "general_";
}

void AnimateGameObject::start() {
    switch (typeAnimation) {
        case TypeAnimation::Transition:
            // transition() takes the id itself, so this case skips configure().
            transition(localAnimation, kId, {}, {});
            return;
        case TypeAnimation::Rotation:
            tweener = rotateBy(rotationRange * sign());
            break;
        case TypeAnimation::Scale:
            tweener = pulse();
            break;
        default:
            return;
    }
    configure(tweener, kId, {});
}
