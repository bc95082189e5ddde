#pragma once
// Sinusoidal bobbing and rocking about the place the object had when it was made; in proximity
// mode only while a target is near, optionally restarting the wave each time it comes near.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

class SenoidalAnimation : public Component {
public:
    bool work = true;
    bool sinInX = true;
    /// Radians per second of progress, and world units.
    float velocityInX = 1.f, factorOfX = 1.f;
    bool sinInY = false;
    float velocityInY = 1.f, factorOfY = 1.f;
    bool sinInAngle = false;
    /// Angular speed of the rocking, and its full swing in degrees.
    float rps = 1.f, rangeOfAngle = 45.f;
    bool activeWithDistance = false;
    float minDistance = 5.f;
    bool startValueWithDistance = false;
    float startValue = 0.f;
    Ref<Transform> target;
    float progress = 0.f;
    float startAngle = 0.f;
    bool hasCome = false;
    Vec3 position{0.f};

    void awake() override;
    void update() override;

private:
    void step();
};
