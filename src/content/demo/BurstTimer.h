#pragma once
// Plays the particle system on its object every `interval` seconds at a random spot of the
// area (world units, centre and half size), like fireworks.
#include "platform/core/Component.h"

class BurstTimer : public Component {
public:
    float interval = 1.5f;
    Vec2 areaCentre{0.f};
    Vec2 areaHalfSize{4.f, 2.f};

    void start() override;

private:
    Sequence bursts();
};
