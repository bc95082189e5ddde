/*
 * Builds convex outlines and cuts them into pieces with few enough vertices. Pixel input is first
 * reduced to the outer corners of each row, which then go through the same hull routine as plain
 * points. The hull comes out counter-clockwise, the order split expects and area counts as
 * positive.
 */
#include "platform/physics/ConvexHull.h"

#include <algorithm>

namespace {
// Positive when o, a, b turn left, zero when they lie on a line: (0,0), (1,0), (1,1) gives 1.
float cross(const Vec2& o, const Vec2& a, const Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}
}  // namespace

std::vector<Vec2> ConvexHull::of(std::vector<Vec2> p) {
    // Sorting puts equal points side by side, which std::unique needs, and lets the chains run
    // left to right and back.
    std::sort(p.begin(), p.end(),
              [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    p.erase(std::unique(p.begin(), p.end()), p.end());
    if (p.size() < 3) return p;

    std::vector<Vec2> hull(2 * p.size());
    std::size_t k = 0;
    for (const Vec2& v : p) {  // lower chain
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], v) <= 0) --k;
        hull[k++] = v;
    }
    // Starts at the second last point, since the last already ends the lower chain; `lower` keeps
    // that end from being popped. For a unit square the chains give (0,0), (1,0), (1,1), (0,1) and
    // (0,0) again.
    for (std::size_t i = p.size() - 1, lower = k + 1; i-- > 0;) {  // upper chain
        while (k >= lower && cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
        hull[k++] = p[i];
    }
    hull.resize(k - 1);  // the last point repeats the first
    return hull;
}

std::vector<Vec2> ConvexHull::ofOpaquePixels(std::span<const std::uint8_t> alpha, int width,
                                             int height, std::uint8_t threshold) {
    // Only the first and last opaque pixel of a row can reach the hull: two corners each side.
    std::vector<Vec2> corners;
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* line = alpha.data() + static_cast<std::size_t>(row) * width;
        int first = 0;
        while (first < width && line[first] <= threshold) ++first;
        if (first == width) continue;
        // The row has an opaque pixel at `first`, so the backward search stops there at the
        // latest.
        int last = width - 1;
        while (line[last] <= threshold) --last;
        const float bottom = static_cast<float>(row);
        const float top = bottom + 1.f;
        const float left = static_cast<float>(first);
        // One past the last pixel, to reach its outer edge: opaque pixels 2 and 3 span x from 2 to
        // 4.
        const float right = static_cast<float>(last + 1);
        corners.insert(corners.end(), {{left, bottom}, {left, top}, {right, bottom}, {right, top}});
    }
    return of(std::move(corners));
}

std::vector<std::vector<Vec2>> ConvexHull::split(const std::vector<Vec2>& hull, int maxVertices) {
    std::vector<std::vector<Vec2>> pieces;
    const int n = static_cast<int>(hull.size());
    if (n < 3 || maxVertices < 3) return pieces;
    if (n <= maxVertices) {
        pieces.push_back(hull);
        return pieces;
    }
    // Each piece is vertex 0 plus a run of consecutive vertices; runs overlap by one vertex so
    // the pieces tile the polygon.
    for (int start = 1; start < n - 1; start += maxVertices - 2) {
        // With 10 vertices and a limit of 8, the pieces are 0, 1..7 and 0, 7..9.
        const int end = std::min(start + maxVertices - 2, n - 1);
        std::vector<Vec2> piece{hull[0]};
        piece.insert(piece.end(), hull.begin() + start, hull.begin() + end + 1);
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

// Shoelace sum over the edges, with % closing the last one. A counter-clockwise unit square sums
// to 2 and gives 1; fewer than three points give 0.
float ConvexHull::area(const std::vector<Vec2>& polygon) {
    float twice = 0;
    for (std::size_t i = 0, n = polygon.size(); i < n; ++i) {
        const Vec2& a = polygon[i];
        const Vec2& b = polygon[(i + 1) % n];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice * 0.5f;
}
