/*
 * Draws a frame onto one target in layers: cameras with their renderers, then screen passes, then
 * the overlay. render() opens the frame and draws it when every frame is wanted or a capture is
 * waiting; endOfFrame() adds the overlay, fills the captures, presents and resets. Two flags, one
 * for the frame and one for the overlay, let render(), readPixels() and endOfFrame() each ask for
 * drawing without repeating it. Renderers, cameras and an external target are held as raw
 * pointers, so they must be unregistered before they die.
 */
#include "platform/render/RenderSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

RenderSystem::RenderSystem() = default;
RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::find() {
    return Engine::find() ? Engine::current().findSystem<RenderSystem>() : nullptr;
}

bool RenderSystem::scalesAsItDraws(RenderTarget& target) {
    SDL_RendererInfo info{};
    // SDL returns 0 on success, so a failed query answers false, as the software renderer does.
    return SDL_GetRendererInfo(target.sdl(), &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE);
}

void RenderSystem::setTarget(RenderTarget* target) {
    external_ = target;
    if (target) offscreen_.reset();
}

RenderTarget& RenderSystem::target() {
    if (external_) return *external_;
    const Vec2i screen = Engine::current().screenSize();
    // A change of screen size replaces the offscreen target, so a reference kept from an earlier
    // call dies with the old one.
    if (!offscreen_ || offscreen_->size() != screen)
        offscreen_ = RenderTarget::createOffscreen(screen);
    return *offscreen_;
}

int RenderSystem::addScreenPass(int order, ScreenPass pass) {
    // Ids start at 1 and are not reused after removal.
    const int id = ++nextPassId_;
    passes_.push_back({id, order, std::move(pass)});
    // Stable, so passes of equal order stay in the order they were added.
    std::stable_sort(passes_.begin(), passes_.end(),
                     [](const Pass& a, const Pass& b) { return a.order < b.order; });
    return id;
}

void RenderSystem::removeScreenPass(int id) {
    std::erase_if(passes_, [&](const Pass& p) { return p.id == id; });
}

void RenderSystem::queueOverlay(int depth, ScreenPass draw) {
    overlay_.push_back({depth, std::move(draw)});
}

std::shared_ptr<ScreenCapture> RenderSystem::requestCapture(const Rect& screenRect) {
    auto c = std::make_shared<ScreenCapture>(screenRect);
    captures_.push_back(c);
    return c;
}

bool RenderSystem::readPixels(const Rect& screenRect, std::vector<Color32>& out) {
    // Drawing here also sets the flag that makes endOfFrame() present the frame.
    if (!drawnThisFrame_) drawFrame();
    drawOverlay();
    out = target().readPixels(screenRect);
    return true;
}

void RenderSystem::addRenderer(Renderer* r) { renderers_.push_back(r); }

void RenderSystem::removeRenderer(Renderer* r) {
    auto it = std::find(renderers_.begin(), renderers_.end(), r);
    // An unregistered renderer is ignored.
    if (it == renderers_.end()) return;
    *it = renderers_.back();  // draw order comes from the sort, not from this list
    renderers_.pop_back();
}

void RenderSystem::addCamera(Camera* c) { cameras_.push_back(c); }
void RenderSystem::removeCamera(Camera* c) { std::erase(cameras_, c); }

void RenderSystem::render() {
    drawnThisFrame_ = false;
    overlayDrawn_ = false;
    if (drawEveryFrame_ || !captures_.empty()) drawFrame();
}

void RenderSystem::endOfFrame() {
    if (!captures_.empty()) {
        std::vector<std::shared_ptr<ScreenCapture>> list;
        // Taken out before drawing, so a capture requested by a draw callback waits for the next
        // frame instead of changing the list being walked.
        list.swap(captures_);
        if (!drawnThisFrame_) drawFrame();
        drawOverlay();
        for (auto& c : list) {
            // Fractions are cut off and negative sizes become 0: a width of 10.7 gives 10.
            const int w = std::max(0, int(c->rect.width)), h = std::max(0, int(c->rect.height));
            c->texture =
                Texture::fromPixels(w, h, target().readPixels(c->rect), Texture::Format::RGB24);
            // Set last, when the texture is already in place.
            c->done = true;
        }
    }
    if (drawnThisFrame_) {
        drawOverlay();
        target().present();
    }
    // Emptied even when nothing was drawn, or undrawn frames would pile up their overlay draws.
    overlay_.clear();
    drawnThisFrame_ = false;
    overlayDrawn_ = false;
}

void RenderSystem::clearAll() {
    SDL_Renderer* r = target().sdl();
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
}

void RenderSystem::drawFrame() {
    // Set before any callback runs, so a readPixels() from inside a draw does not start the frame
    // again.
    drawnThisFrame_ = true;
    RenderTarget& tgt = target();
    SDL_Renderer* sdl = tgt.sdl();
    const Vec2i screen = Engine::current().screenSize();
    clearAll();
    stats_.framesDrawn++;
    stats_.drawCalls = 0;
    stats_.renderersDrawn = 0;

    // One sort per frame serves every camera.
    sorted_.clear();
    for (Renderer* r : renderers_) {
        sorted_.push_back({r->sortingLayerIndex(), r->sortingOrder(), r->transform().position().z,
                           r->enableSerial(), r});
    }
    // The serial settles full ties: std::sort is not stable, and removeRenderer() shuffles the
    // list.
    std::sort(sorted_.begin(), sorted_.end(), [](const SortEntry& a, const SortEntry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;  // farther first, the nearer one ends on top
        return a.serial < b.serial;
    });

    for (Camera* cam : Camera::allCameras()) {
        const Rect px = cam->pixelRect();
        // Viewport edges on whole pixels, flipped to SDL's top-left origin.
        const int x0 = int(std::lround(px.x)), x1 = int(std::lround(px.x + px.width));
        // Edges are rounded, not sizes, so viewports meeting at 100.5 both use 101 and leave no
        // gap. On a screen 600 high, y from 0 to 200 becomes top 400, height 200.
        const int y0 = int(std::lround(px.y)), y1 = int(std::lround(px.y + px.height));
        SDL_Rect clip{x0, screen.y - y1, x1 - x0, y1 - y0};
        if (clip.w <= 0 || clip.h <= 0) continue;
        SDL_RenderSetClipRect(sdl, &clip);
        if (cam->clearFlags() == Camera::ClearFlags::SolidColor) {
            const Color bg = cam->backgroundColor();
            // Without blending the background replaces what is there; blending is then restored
            // for later fills.
            SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(sdl, bg.r8(), bg.g8(), bg.b8(), 255);
            SDL_RenderFillRect(sdl, &clip);
            SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        }
        // An empty mask still clears the viewport but draws no renderers.
        if (cam->cullingMask() == 0) continue;
        RenderContext ctx(tgt, *cam, screen);
        for (const SortEntry& e : sorted_) {
            try {
                // One renderer's exception is logged and the rest still draw.
                e.renderer->draw(ctx);
            } catch (const std::exception& ex) {
                Engine::current().logHookError(e.renderer, "draw", ex.what());
            }
        }
        stats_.drawCalls += ctx.drawCalls();
        // Counts renderers called, visible or not: 3 renderers under 2 cameras give 6.
        stats_.renderersDrawn += static_cast<std::uint32_t>(sorted_.size());
    }

    // Screen passes cover the whole screen, not the last camera's viewport.
    SDL_RenderSetClipRect(sdl, nullptr);
    if (!passes_.empty()) {
        RenderContext ctx(tgt, screen);
        // A pass may add or remove passes; walk a copy.
        std::vector<Pass> passes = passes_;
        for (Pass& p : passes) {
            try {
                p.draw(ctx);
            } catch (const std::exception& ex) {
                Log::error("screen pass {} threw: {}", p.id, ex.what());
            }
        }
        stats_.drawCalls += ctx.drawCalls();
    }
}

void RenderSystem::drawOverlay() {
    if (overlayDrawn_) return;
    overlayDrawn_ = true;
    if (overlay_.empty()) return;
    // Depth 5 is drawn before depth 1, which ends on top; at equal depth the later queued one
    // does.
    std::stable_sort(overlay_.begin(), overlay_.end(),
                     [](const Overlay& a, const Overlay& b) { return a.depth > b.depth; });
    RenderTarget& tgt = target();
    SDL_RenderSetClipRect(tgt.sdl(), nullptr);
    RenderContext ctx(tgt, Engine::current().screenSize());
    for (Overlay& o : overlay_) {
        try {
            o.draw(ctx);
        } catch (const std::exception& ex) {
            Log::error("overlay draw threw: {}", ex.what());
        }
    }
    stats_.drawCalls += ctx.drawCalls();
}
