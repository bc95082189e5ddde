#include "platform/render/RadialGradientRenderer.h"

#include "platform/render/ParallelRows.h"
#include "platform/render/PixelBuffer.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {
// Colours by squared distance from the centre (in radii), finer than a colour step anywhere it
// changes, so a pixel costs a multiply-add and a look-up.
constexpr int kSteps = 4096;
constexpr float kFarthest = 4.f;  // squared: twice the radius, past any corner worth a step

}  // namespace

RadialGradientRenderer::RadialGradientRenderer() = default;
RadialGradientRenderer::~RadialGradientRenderer() = default;

Color RadialGradientRenderer::colorAt(Vec2 uv) const {
    const Vec2 d = (uv - Vec2(0.5f)) / std::max(radius, 1e-6f);
    return ::colorAt(stops, glm::length(d));
}

void RadialGradientRenderer::draw(RenderContext& context) {
    const Mat4 world = transform().localToWorldMatrix();
    const RenderContext::Placement at = context.placeUpright(size, world);
    if (at.shown.width <= 0 || at.shown.height <= 0) return;
    const Rect quad(std::round(at.quad.x), std::round(at.quad.y), std::round(at.quad.width),
                    std::round(at.quad.height));
    if (!picture_ || at.shown != madeFor_ || quad != quadFor_) {
        std::array<Color32, kSteps + 1> ramp;
        for (int i = 0; i <= kSteps; ++i)
            ramp[std::size_t(i)] =
                Color32(::colorAt(stops, std::sqrt(kFarthest * float(i) / kSteps)));
        const int w = int(at.shown.width), h = int(at.shown.height);
        PixelBuffer pixels(std::size_t(w) * h * 4);
        // Pixel centres in units of the radii, from the rectangle's centre.
        const float r = std::max(radius, 1e-6f);
        const Vec2 perPixel(1.f / (std::max(at.quad.width, 1.f) * r),
                            1.f / (std::max(at.quad.height, 1.f) * r));
        const Vec2 first = (at.shown.min() + Vec2(0.5f) - at.quad.center()) * perPixel;
        ParallelRows::run(h, [&](int begin, int end) {
            for (int y = begin; y < end; ++y) {
                const float dy = first.y + float(y) * perPixel.y;
                auto* out = reinterpret_cast<Color32*>(pixels.data()) + std::size_t(y) * w;
                for (int x = 0; x < w; ++x) {
                    const float dx = first.x + float(x) * perPixel.x;
                    const float d2 = std::min(dx * dx + dy * dy, kFarthest);
                    out[x] = ramp[std::size_t(d2 * (kSteps / kFarthest) + 0.5f)];
                }
            }
        });
        picture_ = Texture::unloaded(w, h);
        picture_->fill(w, h, std::move(pixels), false);
        picture_->setStatic(true);  // its pixels go once the copy for the screen holds them
        madeFor_ = at.shown;
        quadFor_ = quad;
    }
    context.drawPixels(*picture_, at.shown);
}

Bounds RadialGradientRenderer::bounds() const {
    return Bounds::ofUprightRect(transform().localToWorldMatrix(), size);
}
