#pragma once
// Moves a set of objects along x at one speed and wraps each between two bounds, either way.
#include "platform/core/Component.h"

#include <vector>

class ParallaxManager : public Component {
public:
    /// World units per second along x; negative moves left.
    float speed = 0.f;
    /// Left and right wrap bounds: past one an object reappears exactly at the other.
    float x1 = 0.f, x2 = 0.f;
    std::vector<Ref<Object>> obj;

    void update() override;
};

/// Moves the children of two containers to the right and sends each child that passes the
/// exit marker back to the re-entry marker.
class GameParallax : public Component {
public:
    float speed = 0.f;
    /// Exit and re-entry markers (their x).
    Ref<Transform> x1, x2;
    /// May be unset; obj2 must be set.
    Ref<Object> obj, obj2;

    void update() override;

private:
    void moveChildren(Object& container, float exitX, float entryX);
};
