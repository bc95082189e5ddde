#pragma once
// Entrance, back-and-forth, rotation or pulse of a user-interface element, built once as one
// tween with the id "general_ui_" + the object's name. A non-repeating animation that has run
// to its end is built again each time the element is enabled again.
#include "fx/ScreenEdge.h"
#include "fx/TweenAnimation.h"

class AnimateUI : public TweenAnimation {
public:
    enum class TypeAnimation : int { Entrance = 0, Transition = 1, Rotation = 2, Scale = 3 };
    using EntranceDirection = ScreenEdge;
    enum class EntranceOrientation : int { In = 0, Out = 1 };

    TypeAnimation typeAnimation = TypeAnimation::Entrance;
    EntranceDirection entranceDirection = EntranceDirection::Top;
    EntranceOrientation entranceOrientation = EntranceOrientation::In;
    /// Mirror the element at each turn of a back-and-forth movement.
    bool transitionBackEffect = false;
    /// Set once a non-repeating animation has completed; never cleared.
    bool runAgain = false;

    void start() override { setup(); }
    void onEnable() override;

    /// Pauses the tween.
    void stop();
    /// Plays it again from the beginning, delay included.
    void play();

private:
    void setup();
    void mirror();

    bool hasRest_ = false;
    Vec2 rest_{0.f};
};
