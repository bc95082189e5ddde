#pragma once
// Drops its object's Rigidbody2D again every `interval` seconds: the body goes back, still and
// upright, to where its object stood when it started.
#include "platform/core/Component.h"

class BodyDropper : public Component {
public:
    float interval = 5.f;

    void start() override;

private:
    Sequence drops();

    Vec3 dropPoint_{0.f};
};
