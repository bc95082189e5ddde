#pragma once
// Pure 2D hull helpers behind PolygonCollider2D: no engine state, no Box2D.
#include "platform/core/Math.h"

#include <cstdint>
#include <span>
#include <vector>

class ConvexHull {
public:
    /// Andrew's monotone chain. Counter-clockwise, no repeated or collinear points; fewer than
    /// three points when the input is degenerate (empty, one point, all on a line).
    static std::vector<Vec2> of(std::vector<Vec2> points);

    /// Hull of the pixels whose alpha is above `threshold`, through their outer corners.
    /// `alpha` holds width x height values, row-major, bottom row first (as Texture stores
    /// pixels); the result is in pixels with the origin at the bottom-left corner, y up.
    /// Empty when no pixel is opaque.
    static std::vector<Vec2> ofOpaquePixels(std::span<const std::uint8_t> alpha, int width,
                                            int height, std::uint8_t threshold = 0);

    /// Cuts a convex counter-clockwise polygon into a fan of convex pieces of at most
    /// `maxVertices` (>= 3) each, sharing vertex 0. A polygon that already fits is one piece.
    static std::vector<std::vector<Vec2>> split(const std::vector<Vec2>& hull, int maxVertices);

    /// Signed area (positive for counter-clockwise).
    static float area(const std::vector<Vec2>& polygon);
};
