#include "platform/render/GradientRenderer.h"

#include "platform/render/RenderContext.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>

GradientRenderer::GradientRenderer() = default;
GradientRenderer::~GradientRenderer() = default;

Color GradientRenderer::colorAt(float t) const {
    if (stops.empty()) return Color::clear();
    if (t <= stops.front().offset) return stops.front().color;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        const Stop& a = stops[i - 1];
        const Stop& b = stops[i];
        if (t > b.offset) continue;
        const float span = b.offset - a.offset;
        const float k = span > 0.f ? (t - a.offset) / span : 1.f;
        return Color::fromVec4(glm::mix(a.color.toVec4(), b.color.toVec4(), k));
    }
    return stops.back().color;
}

void GradientRenderer::draw(RenderContext& context) {
    const Vec3 scale = transform().lossyScale();
    const float shown = std::abs(size.y * scale.y) * context.pixelsPerUnit();
    const int rows = std::clamp(int(std::ceil(shown - 0.01f)), 1, 16384);
    if (!column_ || column_->height() != rows) {
        column_ = Texture::create(1, rows, Texture::Format::RGB24);
        column_->setFilter(Texture::Filter::Point);
        for (int row = 0; row < rows; ++row) {
            const Color c = colorAt((float(row) + 0.5f) / float(rows));
            column_->setPixel(0, rows - 1 - row, Color32(c.r8(), c.g8(), c.b8(), 255));
        }
    }
    context.drawColumn(*column_, size, transform().localToWorldMatrix());
}

Bounds GradientRenderer::bounds() const {
    const Mat4 m = transform().localToWorldMatrix();
    const Vec3 lo(m * Vec4(-size * 0.5f, 0.f, 1.f)), hi(m * Vec4(size * 0.5f, 0.f, 1.f));
    return Bounds::fromMinMax(glm::min(lo, hi), glm::max(lo, hi));
}
