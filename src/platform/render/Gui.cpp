/*
 * Wraps each request in a closure and queues it with the render system under its depth; drawing
 * happens later, when that closure receives a context. Without a render system, requests are
 * dropped.
 */
#include "platform/render/Gui.h"

#include "platform/render/RenderContext.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"

void Gui::drawTexture(const Rect& screenRect, std::shared_ptr<Texture> texture, const Color& tint,
                      int depth) {
    RenderSystem* rs = RenderSystem::find();
    if (!rs || !texture) return;
    // The closure owns a reference to the texture, so the caller may release its own before
    // drawing.
    rs->queueOverlay(depth, [screenRect, texture = std::move(texture), tint](RenderContext& ctx) {
        const Rect whole(0, 0, float(texture->width()), float(texture->height()));
        Mat4 at(1.f);
        // Column 3 holds the translation, placing the bottom left corner.
        at[3] = Vec4(screenRect.x, screenRect.y, 0.f, 1.f);
        ctx.drawTexture(*texture, whole, screenRect.size(), Vec2(0.f), at, tint);
    });
}

void Gui::fillRect(const Rect& screenRect, const Color& color, int depth) {
    if (RenderSystem* rs = RenderSystem::find()) {
        rs->queueOverlay(
            depth, [screenRect, color](RenderContext& ctx) { ctx.fillRect(screenRect, color); });
    }
}
