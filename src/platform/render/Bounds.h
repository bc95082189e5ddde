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
    /// An upright rectangle of `size` centred on the origin of `m`.
    static Bounds ofUprightRect(const Mat4& m, Vec2 size) {
        const Vec3 a(m * Vec4(-size * 0.5f, 0.f, 1.f)), b(m * Vec4(size * 0.5f, 0.f, 1.f));
        return fromMinMax(glm::min(a, b), glm::max(a, b));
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
