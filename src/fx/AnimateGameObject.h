#pragma once
// Back-and-forth, rotation or pulse of a scene object, in world or local coordinates, built on
// its first frame as one tween with the id "general_" + the object's name.
#include "fx/TweenAnimation.h"

class AnimateGameObject : public TweenAnimation {
public:
    enum class TypeAnimation : int { Transition = 0, Rotation = 1, Scale = 2 };

    TypeAnimation typeAnimation = TypeAnimation::Transition;
    /// Work on the local position instead of the world position.
    bool localAnimation = false;

    void start() override;
    void Pause() { tweener.pause(); }
    /// Plays it again from the beginning, delay included.
    void Play() { tweener.play().autoKill(false).restart(true); }
};
