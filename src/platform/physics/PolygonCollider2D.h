#pragma once
// A convex outline in local units, cut into pieces of at most 8 points (Box2D's limit) when it
// has more. A concave outline is replaced by its convex hull.
// Added with no points to an object whose SpriteRenderer shows a sprite, it fits itself to that
// sprite when it wakes (see fitToSprite).
#include "platform/physics/Collider2D.h"

#include <cstdint>

class Sprite;

class PolygonCollider2D : public Collider2D {
public:
    /// The outline (local units, before the offset). Fewer than three distinct points, or
    /// points on one line, give no shape.
    void setPoints(std::vector<Vec2> points);
    /// The convex outline in use, counter-clockwise.
    const std::vector<Vec2>& points() const { return hull_; }

    /// Fits the outline to the convex hull of the sprite's pixels whose alpha is above
    /// `alphaThreshold`, placed as a SpriteRenderer draws the sprite (pivot at the origin,
    /// mirrored about it by the flips). False, and no shape, when no pixel is that opaque.
    bool fitToSprite(const Sprite& sprite, std::uint8_t alphaThreshold = 0, bool flipX = false,
                     bool flipY = false);

    void awake() override;
    std::vector<Shape> shapes() const override;
    void describe(nlohmann::json& out) const override;

private:
    std::vector<Vec2> hull_;
    std::vector<std::vector<Vec2>> pieces_;
};
