/*
 * Draws an image in one of three ways, picked afresh at every draw from the sprite and border:
 * nine textured cells, one stretched texture or a plain coloured quad. All work in the rectangle's
 * local units and leave placement to the object's world matrix. No geometry is kept between draws,
 * so a new size, sprite or tint shows at the next one.
 */
#include "platform/ui/UIImage.h"

#include "platform/render/RenderContext.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/UIRect.h"

#include <algorithm>
#include <array>

void UIImage::draw(RenderContext& context) {
    const UIRect* r = rect();
    const Color color = drawColor();
    if (!r || color.a <= 0.f) return;
    const Mat4 world = transform().localToWorldMatrix();
    if (sprite_ && sprite_->texture() && border_ > 0) {
        drawSliced(context, color);
        return;
    }
    if (sprite_ && sprite_->texture()) {
        context.drawTexture(*sprite_->texture(), sprite_->region(), r->size(), r->pivot(), world,
                            color);
        return;
    }
    // A sprite without a texture also ends up here, whatever the border.
    const Rect local = r->localRect();
    const Vec2 lo = local.min(), hi = local.max();
    const RenderVertex quad[4] = {
        {lo, color, {}}, {{hi.x, lo.y}, color, {}}, {hi, color, {}}, {{lo.x, hi.y}, color, {}}};
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    context.drawGeometry(quad, kIndices, nullptr, world);
}

// Uses the rectangle, sprite and texture unchecked, so draw() must test them first.
void UIImage::drawSliced(RenderContext& context, const Color& color) {
    const Rect local = rect()->localRect();
    const Rect& region = sprite_->region();
    Texture& texture = *sprite_->texture();
    // Art at twice the default density with a border of 12 gives 24 texture pixels, still drawn 12
    // units wide.
    const float texturePixels = border_ * sprite_->pixelsPerUnit() / Sprite::kDefaultPixelsPerUnit;
    // Columns and rows at the rectangle's edges, the border and the middle.
    const float bx = std::min(border_, local.width / 2), by = std::min(border_, local.height / 2);
    // With width 16 and border 12, bx is 8: the middle column has no width and the corners are
    // squeezed, not overlapped.
    const float xs[4] = {local.x, local.x + bx, local.x + local.width - bx, local.x + local.width};
    const float ys[4] = {local.y, local.y + by, local.y + local.height - by,
                         local.y + local.height};
    const float tx = std::min(texturePixels, region.width / 2);
    const float ty = std::min(texturePixels, region.height / 2);
    const float w = float(texture.width()), h = float(texture.height());
    const float us[4] = {region.x / w, (region.x + tx) / w, (region.x + region.width - tx) / w,
                         (region.x + region.width) / w};
    const float vs[4] = {region.y / h, (region.y + ty) / h, (region.y + region.height - ty) / h,
                         (region.y + region.height) / h};
    std::array<RenderVertex, 16> vertices;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            vertices[std::size_t(row * 4 + col)] = {{xs[col], ys[row]}, color, {us[col], vs[row]}};
    std::array<int, 54> indices;
    std::size_t n = 0;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Corners run counter-clockwise from the lower left; the centre cell (row 1, col 1)
            // uses vertices 5, 6, 10 and 9.
            const int a = row * 4 + col, b = a + 1, c = a + 5, d = a + 4;
            for (int i : {a, b, c, a, c, d}) indices[n++] = i;
        }
    }
    context.drawGeometry(vertices, indices, &texture, transform().localToWorldMatrix());
}
