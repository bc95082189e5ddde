/*
 * Draws a textured quad when the sprite has a texture, and otherwise two plain triangles over the
 * same rectangle.
 */
#include "platform/ui/UIImage.h"

#include "platform/render/RenderContext.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UIRect.h"

void UIImage::draw(RenderContext& context) {
    const UIRect* r = rect();
    const Color color = drawColor();
    if (!r || color.a <= 0.f) return;
    const Mat4 world = transform().localToWorldMatrix();
    if (sprite_ && sprite_->texture()) {
        context.drawTexture(*sprite_->texture(), sprite_->region(), r->size(), r->pivot(), world,
                            color);
        return;
    }
    const Rect local = r->localRect();
    const Vec2 lo = local.min(), hi = local.max();
    // Corners run counter-clockwise from the bottom left; the indices split the quad along the
    // diagonal from lo to hi.
    const RenderVertex quad[4] = {
        {lo, color, {}}, {{hi.x, lo.y}, color, {}}, {hi, color, {}}, {{lo.x, hi.y}, color, {}}};
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    context.drawGeometry(quad, kIndices, nullptr, world);
}
