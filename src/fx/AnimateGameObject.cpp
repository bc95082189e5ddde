#include "fx/AnimateGameObject.h"

namespace {
const std::string kId = "general_";
}

void AnimateGameObject::start() {
    switch (typeAnimation) {
        case TypeAnimation::Transition:
            transition(localAnimation, kId, {}, {});
            return;
        case TypeAnimation::Rotation: {
            const float z = transform().localPosition().z;
            tweener = tween::rotate(transform(), {0.f, 0.f, z + rotationRange * sign()}, duration,
                                    rotateMode);
            break;
        }
        case TypeAnimation::Scale:
            tweener = tween::scale(transform(), scale, duration);
            break;
        default:
            return;
    }
    configure(tweener, kId, {});
}
