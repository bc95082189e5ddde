/*
 * Holds a collider outline as a convex hull plus the pieces cut from it, and hands out the pieces
 * as shapes for the physics body. setPoints is the one place that changes either, so the two stay
 * in step. fitToSprite derives an outline from a sprite's pixels and passes it there, and awake
 * does this when no outline was given.
 */
#include "platform/physics/PolygonCollider2D.h"

#include "platform/physics/ConvexHull.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kMaxPieceVertices = 8;  // b2_maxPolygonVertices
}

void PolygonCollider2D::setPoints(std::vector<Vec2> points) {
    hull_ = ConvexHull::of(std::move(points));
    if (hull_.size() < 3) hull_.clear();
    pieces_ = ConvexHull::split(hull_, kMaxPieceVertices);
    shapeChanged();
}

bool PolygonCollider2D::fitToSprite(const Sprite& sprite, std::uint8_t alphaThreshold, bool flipX,
                                    bool flipY) {
    const Texture* texture = sprite.texture().get();
    const Rect& region = sprite.region();
    const int x0 = static_cast<int>(std::lround(region.x));
    const int y0 = static_cast<int>(std::lround(region.y));
    const int w = static_cast<int>(std::lround(region.width));
    const int h = static_cast<int>(std::lround(region.height));
    std::vector<Vec2> outline;
    if (texture && w > 0 && h > 0) {
        const std::vector<Color32> pixels = texture->getPixels();
        const int tw = texture->width(), th = texture->height();
        // Starts fully transparent, so parts of the region outside the texture add nothing to the
        // outline.
        std::vector<std::uint8_t> alpha(static_cast<std::size_t>(w) * h, 0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int tx = x0 + x, ty = y0 + y;
                if (tx < 0 || ty < 0 || tx >= tw || ty >= th) continue;
                alpha[static_cast<std::size_t>(y) * w + x] =
                    pixels[static_cast<std::size_t>(ty) * tw + tx].a;
            }
        }
        outline = ConvexHull::ofOpaquePixels(alpha, w, h, alphaThreshold);
        const Vec2 origin = sprite.pivot() * Vec2(static_cast<float>(w), static_cast<float>(h));
        const Vec2 mirror(flipX ? -1.f : 1.f, flipY ? -1.f : 1.f);
        // Pixels become local units around the pivot and are then mirrored: with a 100 by 50
        // sprite, a centred pivot and 100 pixels per unit, the point (100, 50) becomes (0.5,
        // 0.25), or (-0.5, 0.25) with flipX.
        for (Vec2& p : outline) p = (p - origin) / sprite.pixelsPerUnit() * mirror;
    }
    // Runs even with an empty outline, so a failed fit clears the previous shape.
    setPoints(std::move(outline));
    return !hull_.empty();
}

void PolygonCollider2D::awake() {
    if (!hull_.empty()) return;
    const auto* renderer = getComponent<SpriteRenderer>();
    if (renderer && renderer->sprite()) {
        fitToSprite(*renderer->sprite(), 0, renderer->flipX(), renderer->flipY());
    }
}

std::vector<Collider2D::Shape> PolygonCollider2D::shapes() const {
    std::vector<Shape> out;
    out.reserve(pieces_.size());
    for (const auto& piece : pieces_) {
        Shape s;
        s.points = piece;
        // The offset is in local units and PhysicsBody scales it with the points, so an offset of
        // 1 at scale 2 moves the shape by 2 units.
        for (Vec2& p : s.points) p += offset();
        out.push_back(std::move(s));
    }
    return out;
}

void PolygonCollider2D::describe(nlohmann::json& out) const {
    out["points"] = hull_.size();
    out["pieces"] = pieces_.size();
    out["offset"] = {offset().x, offset().y};
    out["isTrigger"] = isTrigger();
}
