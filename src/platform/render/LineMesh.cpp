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
    for (std::size_t i = 1; i < pts.size(); ++i) along[i] = along[i - 1] + glm::distance(pts[i - 1], pts[i]);
    const float total = along.back();
    auto halfWidth = [&](std::size_t i) {
        return 0.5f * glm::mix(style.startWidth, style.endWidth, along[i] / total);
    };
    auto colorAt = [&](std::size_t i) { return mix(style.startColor, style.endColor, along[i] / total); };
    auto add = [&](Vec2 p, const Color& c, Vec2 uv) {
        vertices.push_back({p, c, uv});
        return static_cast<int>(vertices.size() - 1);
    };
    // A fan around `centre` from angle a0 through `sweep` radians, cut into steps + 1 slices.
    auto arc = [&](Vec2 centre, float radius, float a0, float sweep, int steps, const Color& c, float u) {
        const int mid = add(centre, c, {u, 0.5f});
        int prev = add(centre + radius * Vec2(std::cos(a0), std::sin(a0)), c, {u, 0.f});
        for (int j = 1; j <= steps + 1; ++j) {
            const float a = a0 + sweep * float(j) / float(steps + 1);
            const int next = add(centre + radius * Vec2(std::cos(a), std::sin(a)), c, {u, 1.f});
            indices.insert(indices.end(), {mid, prev, next});
            prev = next;
        }
    };

    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const Vec2 n = glm::normalize(perp(pts[i + 1] - pts[i]));
        const float h0 = halfWidth(i), h1 = halfWidth(i + 1);
        const Color c0 = colorAt(i), c1 = colorAt(i + 1);
        const float u0 = along[i] / total, u1 = along[i + 1] / total;
        const int a = add(pts[i] + n * h0, c0, {u0, 1.f});
        const int b = add(pts[i] - n * h0, c0, {u0, 0.f});
        const int c = add(pts[i + 1] - n * h1, c1, {u1, 0.f});
        const int d = add(pts[i + 1] + n * h1, c1, {u1, 1.f});
        indices.insert(indices.end(), {a, b, c, a, c, d});
    }
    // Joins fill the wedge on the outer side of each bend.
    for (std::size_t i = 1; i + 1 < pts.size(); ++i) {
        const Vec2 dPrev = glm::normalize(pts[i] - pts[i - 1]), dNext = glm::normalize(pts[i + 1] - pts[i]);
        const float turn = cross(dPrev, dNext);
        if (std::fabs(turn) < 1e-6f && glm::dot(dPrev, dNext) > 0) continue;  // straight on
        const float side = turn > 0 ? -1.f : 1.f;
        const Vec2 from = perp(dPrev) * side, to = perp(dNext) * side;
        const float sweep = std::atan2(cross(from, to), glm::dot(from, to));
        arc(pts[i], halfWidth(i), std::atan2(from.y, from.x), sweep, style.cornerVertices, colorAt(i),
            along[i] / total);
    }
    if (style.capVertices > 0) {
        const Vec2 n0 = glm::normalize(perp(pts[1] - pts[0]));
        arc(pts[0], halfWidth(0), std::atan2(n0.y, n0.x), kPi, style.capVertices, colorAt(0), 0.f);
        const std::size_t last = pts.size() - 1;
        const Vec2 n1 = -glm::normalize(perp(pts[last] - pts[last - 1]));
        arc(pts[last], halfWidth(last), std::atan2(n1.y, n1.x), kPi, style.capVertices, colorAt(last), 1.f);
    }
}
