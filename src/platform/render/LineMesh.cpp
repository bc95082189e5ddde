#include "platform/render/LineMesh.h"

#include <cmath>

namespace {
constexpr float kPi = 3.14159265358979f;

Vec2 perp(Vec2 d) { return {-d.y, d.x}; }
float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
Color mix(const Color& a, const Color& b, float t) {
    return Color::fromVec4(glm::mix(a.toVec4(), b.toVec4(), t));
}
}  // namespace

void LineMesh::build(const std::vector<Vec2>& input, const Style& style) {
    vertices.clear();
    indices.clear();
    std::vector<Vec2> pts;
    pts.reserve(input.size());
    for (const Vec2& p : input) {
        if (pts.empty() || glm::distance(pts.back(), p) > 1e-6f) pts.push_back(p);
    }
    if (pts.size() < 2) return;

    // Width and colour follow the fraction of the length travelled.
    std::vector<float> along(pts.size(), 0.f);
    for (std::size_t i = 1; i < pts.size(); ++i)
        along[i] = along[i - 1] + glm::distance(pts[i - 1], pts[i]);
    const float total = along.back();
    auto halfWidth = [&](std::size_t i) {
        return 0.5f * glm::mix(style.startWidth, style.endWidth, along[i] / total);
    };
    auto colorAt = [&](std::size_t i) {
        return mix(style.startColor, style.endColor, along[i] / total);
    };
    auto add = [&](Vec2 p, const Color& c, Vec2 uv) {
        vertices.push_back({p, c, uv});
        return static_cast<int>(vertices.size() - 1);
    };
    // A fan around `centre` from `first` through `sweep` radians to `last`, cut into steps + 1
    // slices. The ends are given, not recomputed, so they meet the quads' corners exactly and
    // no pixel between them is left uncovered.
    auto arc = [&](Vec2 centre, Vec2 first, Vec2 last, float sweep, int steps, const Color& c,
                   float u) {
        const Vec2 r0 = first - centre;
        const float radius = glm::length(r0), a0 = std::atan2(r0.y, r0.x);
        const int mid = add(centre, c, {u, 0.5f});
        int prev = add(first, c, {u, 0.f});
        for (int j = 1; j <= steps + 1; ++j) {
            const float a = a0 + sweep * float(j) / float(steps + 1);
            const Vec2 p = j == steps + 1 ? last : centre + radius * Vec2(std::cos(a), std::sin(a));
            const int next = add(p, c, {u, 1.f});
            indices.insert(indices.end(), {mid, prev, next});
            prev = next;
        }
    };
    std::vector<Vec2> normals(pts.size() - 1);
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
        normals[i] = glm::normalize(perp(pts[i + 1] - pts[i]));

    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const Vec2 n = normals[i];
        const float h0 = halfWidth(i), h1 = halfWidth(i + 1);
        const Color c0 = colorAt(i), c1 = colorAt(i + 1);
        const float u0 = along[i] / total, u1 = along[i + 1] / total;
        // Split along the centre line, so joins and caps (fans around the points) share whole
        // edges with the segment: T-junctions would leave pixel cracks.
        const int a = add(pts[i] + n * h0, c0, {u0, 1.f});
        const int m0 = add(pts[i], c0, {u0, 0.5f});
        const int b = add(pts[i] - n * h0, c0, {u0, 0.f});
        const int c = add(pts[i + 1] - n * h1, c1, {u1, 0.f});
        const int m1 = add(pts[i + 1], c1, {u1, 0.5f});
        const int d = add(pts[i + 1] + n * h1, c1, {u1, 1.f});
        indices.insert(indices.end(), {a, m0, m1, a, m1, d, m0, b, c, m0, c, m1});
    }
    // Joins fill the wedge on the outer side of each bend, between the two quads' corners.
    for (std::size_t i = 1; i + 1 < pts.size(); ++i) {
        const Vec2 nPrev = normals[i - 1], nNext = normals[i];
        const float turn = cross(nPrev, nNext);
        if (std::fabs(turn) < 1e-6f && glm::dot(nPrev, nNext) > 0) continue;  // straight on
        const float side = turn > 0 ? -1.f : 1.f;
        const Vec2 from = nPrev * side, to = nNext * side;
        const float sweep = std::atan2(cross(from, to), glm::dot(from, to));
        const float h = halfWidth(i);
        arc(pts[i], pts[i] + from * h, pts[i] + to * h, sweep, style.cornerVertices, colorAt(i),
            along[i] / total);
    }
    if (style.capVertices > 0) {
        const std::size_t last = pts.size() - 1;
        const Vec2 n0 = normals.front(), n1 = normals.back();
        const float h0 = halfWidth(0), h1 = halfWidth(last);
        arc(pts[0], pts[0] + n0 * h0, pts[0] - n0 * h0, kPi, style.capVertices, colorAt(0), 0.f);
        arc(pts[last], pts[last] - n1 * h1, pts[last] + n1 * h1, kPi, style.capVertices,
            colorAt(last), 1.f);
    }
}
