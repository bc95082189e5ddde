#pragma once
// Eases its object towards the first finger, or the mouse when no finger is down, in world
// units of the main camera. Stays put until the pointer first moves.
#include "platform/core/Component.h"

class PointerFollower : public Component {
public:
    /// Fraction of the remaining distance covered per second (higher follows more tightly).
    float sharpness = 8.f;

    void update() override;

private:
    bool seen_ = false;
    Vec2 lastMouse_{0.f};
};
