#pragma once
// An axis-aligned box in world units (centre and half extents), as renderers report them.
#include "platform/core/Math.h"

#include <algorithm>

struct Bounds {
    Vec3 center{0.f};
    Vec3 extents{0.f};

    static Bounds fromMinMax(const Vec3& lo, const Vec3& hi) {
        return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.f; }
    /// Inclusive in x and y; z is ignored (2D picking).
    bool contains2D(Vec2 p) const {
        return p.x >= center.x - extents.x && p.x <= center.x + extents.x &&
               p.y >= center.y - extents.y && p.y <= center.y + extents.y;
    }
    void encapsulate(const Vec3& p) {
        const Vec3 lo = glm::min(min(), p), hi = glm::max(max(), p);
        *this = fromMinMax(lo, hi);
    }
};
