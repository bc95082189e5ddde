#pragma once
// The result of Physics2D::raycast. Empty (false) when nothing was hit. The Refs may be kept
// across frames: they read as empty once the collider or its object is destroyed.
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider2D.h"

struct RaycastHit2D {
    Ref<Collider2D> collider;
    /// The collider's object.
    Ref<Object> object;
    /// Where the ray met the collider (the origin itself when it starts inside).
    Vec2 point{0.f};
    /// Surface normal at `point`; minus the direction when the ray starts inside.
    Vec2 normal{0.f};
    /// Distance from the origin to `point`.
    float distance = 0;

    explicit operator bool() const { return static_cast<bool>(collider); }
};
