/*
 * Hands the sprite, the object's matrix, the tint and the flips to the render context, and derives
 * world bounds from the sprite's local box.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/render/RenderContext.h"
#include "platform/render/Sprite.h"

#include <nlohmann/json.hpp>

void SpriteRenderer::draw(RenderContext& context) {
    if (!sprite_) return;
    context.drawSprite(*sprite_, transform().localToWorldMatrix(), color_, flipX_, flipY_);
}

Bounds SpriteRenderer::bounds() const {
    if (!sprite_) return Renderer::bounds();
    const Bounds local = sprite_->localBounds();
    const Mat4 m = transform().localToWorldMatrix();
    const Vec3 lo = local.min(), hi = local.max();
    // Starts as a point at one corner and grows over the other three. Two corners would not do
    // under rotation: a unit square turned by 45 degrees is about 1.41 wide.
    Bounds b{Vec3(m * Vec4(lo, 1.f)), Vec3(0.f)};
    for (const Vec3& corner : {Vec3(hi.x, lo.y, 0), Vec3(hi.x, hi.y, 0), Vec3(lo.x, hi.y, 0)}) {
        b.encapsulate(Vec3(m * Vec4(corner, 1.f)));
    }
    return b;
}

void SpriteRenderer::describe(nlohmann::json& out) const {
    Renderer::describe(out);
    out["color"] = {color_.r, color_.g, color_.b, color_.a};
    // Flips are written only when set, so a missing key means false.
    if (flipX_) out["flipX"] = true;
    if (flipY_) out["flipY"] = true;
}
