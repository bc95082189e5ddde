#pragma once
// Physics2D: queries against the current engine's PhysicsWorld (none: nothing is ever hit).
//
// Which collider is on top, when several contain a point: each collider is drawn by the
// nearest active, enabled Renderer on its own object or up its parents (none: sorting layer
// "Default", order 0). Two different renderers go by Renderer::compareDrawOrder: higher sorting
// layer, then higher order in layer, then smaller world z (nearer the camera), then the one
// enabled later. Colliders that share a renderer, or where at most one has a renderer, go by
// layer and order as above, then by their own object's z (smaller on top), then the collider
// enabled later.
//
// Only active, enabled colliders on objects that are not being destroyed are hit; triggers
// are hit too. Queries see bodies as of the last sync (see PhysicsWorld). Main thread only.
// The returned pointers are valid during this frame only; keep the Refs of a hit instead.
#include "platform/core/Math.h"
#include "platform/physics/RaycastHit2D.h"

#include <limits>
#include <vector>

class Collider2D;

class Physics2D {
public:
    /// A zero direction: the topmost collider that contains `origin`, hit at the origin.
    /// Otherwise: a ray from `origin` along `direction` up to `distance`; a collider that
    /// contains the origin is hit first (at distance 0, topmost as above), else the nearest
    /// surface along the ray.
    static RaycastHit2D raycast(const Vec2& origin, const Vec2& direction,
                                float distance = std::numeric_limits<float>::infinity());
    /// The topmost collider that contains the point, or nullptr.
    static Collider2D* OverlapPoint(const Vec2& point);
    /// Every collider that contains the point, topmost first.
    static std::vector<Collider2D*> OverlapPointAll(const Vec2& point);
    /// Pushes transforms moved since the last sync to their bodies (PhysicsWorld::syncTransforms).
    static void syncTransforms();

    /// True when a is drawn above b by the rule above.
    static bool isAbove(const Collider2D& a, const Collider2D& b);
};
