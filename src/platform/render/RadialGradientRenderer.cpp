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
using Ramp = std::array<Color32, kSteps + 1>;

// How far out from the centre (in radii) the gradient is wholly clear.
float clearTo(const std::vector<ColorStop>& stops) {
    float clear = 0.f;
    for (const ColorStop& s : stops) {
        if (s.color.a8() != 0) break;
        clear = s.offset;
    }
    return clear;
}

// The largest upright rectangle about `centre` inside the ellipse of radii `r` and inside
// `within`, in whole pixels; empty when there is none.
Rect insideEllipse(Vec2 centre, Vec2 r, const Rect& within) {
    const Vec2 room = glm::min(centre - within.min(), within.max() - centre);
    if (r.x <= 1.f || r.y <= 1.f || room.x <= 1.f || room.y <= 1.f) return {};
    // The widest rectangle in an ellipse has its corners at 1/sqrt(2) of each radius; a limit
    // on one side leaves the other all the ellipse allows there.
    Vec2 half = glm::min(r / std::sqrt(2.f), room);
    if (half.y < r.y / std::sqrt(2.f))
        half.x = std::min(room.x, r.x * std::sqrt(1.f - half.y * half.y / (r.y * r.y)));
    else if (half.x < r.x / std::sqrt(2.f))
        half.y = std::min(room.y, r.y * std::sqrt(1.f - half.x * half.x / (r.x * r.x)));
    // Inward to whole pixels, and a pixel more, so no pixel it leaves out has any colour.
    const float left = std::ceil(centre.x - half.x) + 1.f,
                right = std::floor(centre.x + half.x) - 1.f;
    const float top = std::ceil(centre.y - half.y) + 1.f,
                bottom = std::floor(centre.y + half.y) - 1.f;
    if (right <= left || bottom <= top) return {};
    return Rect(left, top, right - left, bottom - top);
}

}  // namespace

RadialGradientRenderer::RadialGradientRenderer() = default;
RadialGradientRenderer::~RadialGradientRenderer() = default;

Color RadialGradientRenderer::colorAt(Vec2 uv) const {
    const Vec2 d = (uv - Vec2(0.5f)) / std::max(radius, 1e-6f);
    return ::colorAt(stops, glm::length(d));
}

void RadialGradientRenderer::draw(RenderContext& context) {
    const RenderContext::Placement at =
        context.placeUpright(size, transform().localToWorldMatrix());
    if (at.shown.width <= 0 || at.shown.height <= 0) return;
    const Rect quad(std::round(at.quad.x), std::round(at.quad.y), std::round(at.quad.width),
                    std::round(at.quad.height));
    if (pieces_.empty() || at.shown != madeFor_ || quad != quadFor_) {
        madeFor_ = at.shown;
        quadFor_ = quad;
        make(at);
    }
    for (const Piece& p : pieces_) context.drawPixels(*p.picture, p.at);
}

// The part on the view but for what lies well inside the clear middle: up to four pieces round
// it, each a picture of its own.
void RadialGradientRenderer::make(const RenderContext::Placement& at) {
    pieces_.clear();
    Ramp ramp;
    for (int i = 0; i <= kSteps; ++i)
        ramp[std::size_t(i)] = Color32(::colorAt(stops, std::sqrt(kFarthest * float(i) / kSteps)));
    const float r = std::max(radius, 1e-6f);
    const Vec2 radii = at.quad.size() * r;  // offset 1 along each axis, in pixels
    const Rect& v = at.shown;
    const Rect c = insideEllipse(at.quad.center(), radii * clearTo(stops), v);
    std::vector<Rect> parts;
    if (c.width <= 0) {
        parts.push_back(v);
    } else {
        parts.push_back(Rect(v.x, v.y, v.width, c.y - v.y));
        parts.push_back(Rect(v.x, c.y + c.height, v.width, v.y + v.height - c.y - c.height));
        parts.push_back(Rect(v.x, c.y, c.x - v.x, c.height));
        parts.push_back(Rect(c.x + c.width, c.y, v.x + v.width - c.x - c.width, c.height));
    }
    const Vec2 perPixel = Vec2(1.f) / glm::max(radii, Vec2(1e-6f));
    for (const Rect& part : parts) {
        if (part.width <= 0 || part.height <= 0) continue;
        const int w = int(part.width), h = int(part.height);
        PixelBuffer pixels(std::size_t(w) * h * 4);
        // Pixel centres in radii from the rectangle's centre; red and blue swapped, as copies
        // for the screen want them.
        const Vec2 first = (part.min() + Vec2(0.5f) - at.quad.center()) * perPixel;
        ParallelRows::run(h, [&](int begin, int end) {
            for (int y = begin; y < end; ++y) {
                const float dy = first.y + float(y) * perPixel.y;
                std::uint8_t* out = pixels.data() + std::size_t(y) * w * 4;
                for (int x = 0; x < w; ++x, out += 4) {
                    const float dx = first.x + float(x) * perPixel.x;
                    const float d2 = std::min(dx * dx + dy * dy, kFarthest);
                    const Color32 c = ramp[std::size_t(d2 * (kSteps / kFarthest) + 0.5f)];
                    out[0] = c.b;
                    out[1] = c.g;
                    out[2] = c.r;
                    out[3] = c.a;
                }
            }
        });
        auto picture = Texture::unloaded(w, h);
        picture->fill(w, h, std::move(pixels), false, true);
        picture->setStatic(true);  // its pixels go once the copy for the screen holds them
        pieces_.push_back({part, std::move(picture)});
    }
}

Bounds RadialGradientRenderer::bounds() const {
    return Bounds::ofUprightRect(transform().localToWorldMatrix(), size);
}
