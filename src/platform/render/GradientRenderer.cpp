/*
 * Paints a vertical gradient by caching it as a one-pixel-wide column, which draw() hands to the
 * context to stretch over the rectangle.
 */
#include "platform/render/GradientRenderer.h"

#include "platform/render/RenderContext.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>

GradientRenderer::GradientRenderer() = default;
GradientRenderer::~GradientRenderer() = default;

void GradientRenderer::draw(RenderContext& context) {
    const Vec3 scale = transform().lossyScale();
    const float shown = std::abs(size.y * scale.y) * context.pixelsPerUnit();
    // The 0.01 absorbs float noise: 300.004 gives 300 rows, not 301. At least one row keeps the
    // division below valid.
    const int rows = std::clamp(int(std::ceil(shown - 0.01f)), 1, 16384);
    if (!column_ || column_->height() != rows) {
        column_ = Texture::create(1, rows, Texture::Format::RGB24);
        column_->setFilter(Texture::Filter::Point);
        for (int row = 0; row < rows; ++row) {
            const Color c = colorAt((float(row) + 0.5f) / float(rows));
            // Row 0 is the top colour but lands in the highest pixel row.
            column_->setPixel(0, rows - 1 - row, Color32(c.r8(), c.g8(), c.b8(), 255));
        }
    }
    context.drawColumn(*column_, size, transform().localToWorldMatrix());
}

Bounds GradientRenderer::bounds() const {
    return Bounds::ofUprightRect(transform().localToWorldMatrix(), size);
}
