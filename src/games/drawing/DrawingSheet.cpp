/*
 * Paints the sheet from the back forward: two shadow strips, four outline bars, then the picture
 * itself. fit() has to give the picture a texture first; until then draw() paints nothing and
 * bounds() falls back to the base class.
 */
#include "games/drawing/DrawingSheet.h"

#include "platform/render/Rect.h"
#include "platform/render/RenderContext.h"

namespace {
const Color32 PAPER(255, 255, 255);
constexpr float OUTLINE = 0.06f;
const Color OUTLINE_COLOR = Color::rgba8(0x3B, 0x2A, 0x4A);
/// The shadow falls right and down; only what shows beside the paper is drawn.
const Vec2 SHADOW{0.1f, 0.14f};
const Color SHADOW_COLOR = Color::rgba8(0x8A, 0x5A, 0x33, 89);

Rect span(float x0, float y0, float x1, float y1) { return Rect(x0, y0, x1 - x0, y1 - y0); }
}  // namespace

bool DrawingSheet::fit(const Camera& camera, Vec2 min, Vec2 max) {
    return picture_.fit(camera, min, max, PAPER);
}

void DrawingSheet::draw(RenderContext& context) {
    if (!picture_.texture()) return;
    const Vec2 lo = picture_.worldMin() - Vec2(OUTLINE), hi = picture_.worldMax() + Vec2(OUTLINE);
    // The right strip starts at hi.x and the bottom strip ends there, so the translucent shadow
    // never overlaps itself and shows no darker corner.
    context.fillRect(span(hi.x, lo.y - SHADOW.y, hi.x + SHADOW.x, hi.y - SHADOW.y), SHADOW_COLOR);
    context.fillRect(span(lo.x + SHADOW.x, lo.y - SHADOW.y, hi.x, lo.y), SHADOW_COLOR);
    const Vec2 in = lo + Vec2(OUTLINE), out = hi - Vec2(OUTLINE);
    // The side bars run the full height and own the corners; the other two fit between them.
    context.fillRect(span(lo.x, lo.y, in.x, hi.y), OUTLINE_COLOR);
    context.fillRect(span(out.x, lo.y, hi.x, hi.y), OUTLINE_COLOR);
    context.fillRect(span(in.x, lo.y, out.x, in.y), OUTLINE_COLOR);
    context.fillRect(span(in.x, out.y, out.x, hi.y), OUTLINE_COLOR);
    picture_.draw(context);
}

Bounds DrawingSheet::bounds() const {
    if (!picture_.texture()) return Renderer::bounds();
    const float z = transform().position().z;
    return Bounds::fromMinMax(Vec3(picture_.worldMin() - Vec2(OUTLINE), z),
                              Vec3(picture_.worldMax() + Vec2(OUTLINE), z));
}
