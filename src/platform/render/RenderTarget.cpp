/*
 * Wraps an SDL renderer as a place to draw, in three variants told apart by `surface_` and
 * `ownsSurface_`: a window's renderer, a software renderer on its own surface, and one on a
 * texture's pixels. Drawing goes straight to the SDL renderer; present() then flushes or shows it,
 * and readPixels() turns SDL's top-down rows into bottom-up ones. `textures_` lists the textures
 * holding a GPU copy here, kept by track() and untrack(), so the destructor can make them drop
 * those copies before the renderer goes.
 */
#include "platform/render/RenderTarget.h"

#include "platform/core/Log.h"
#include "platform/render/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {
// Takes the renderer's first listed format if it is packed and 32 bits wide, else RGBA32, which
// also covers a null renderer or a failed query. Texture::upload() relies on four bytes per pixel
// when it converts.
std::uint32_t preferredFormat(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0 && info.num_texture_formats > 0 &&
        SDL_BITSPERPIXEL(info.texture_formats[0]) == 32 &&
        SDL_ISPIXELFORMAT_PACKED(info.texture_formats[0]))
        return info.texture_formats[0];
    return SDL_PIXELFORMAT_RGBA32;
}
}  // namespace

RenderTarget::RenderTarget(SDL_Renderer* windowRenderer)
    : renderer_(windowRenderer), textureFormat_(preferredFormat(windowRenderer)) {}

RenderTarget::RenderTarget(SDL_Renderer* renderer, SDL_Surface* surface, bool ownsSurface)
    : renderer_(renderer),
      surface_(surface),
      ownsSurface_(ownsSurface),
      textureFormat_(preferredFormat(renderer)) {}

// Sizes below 1 are raised to 1, so a request for 0x0 gives a 1x1 surface. Until the RenderTarget
// exists nobody else owns the surface, hence the explicit free when the renderer cannot be made.
std::unique_ptr<RenderTarget> RenderTarget::createOffscreen(Vec2i size) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, std::max(size.x, 1), std::max(size.y, 1), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) throw std::runtime_error(std::string("offscreen surface: ") + SDL_GetError());
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        SDL_FreeSurface(surface);
        throw std::runtime_error(std::string("software renderer: ") + SDL_GetError());
    }
    // SDL's default for filled shapes is to overwrite; with this, translucent colours mix with
    // what is below.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return std::unique_ptr<RenderTarget>(new RenderTarget(renderer, surface, true));
}

// The surface stays the texture's: passing false makes the destructor destroy the renderer but
// leave the surface alone.
std::unique_ptr<RenderTarget> RenderTarget::createOn(Texture& texture) {
    SDL_Surface* surface = texture.surface();
    if (!surface) throw std::runtime_error("painting into a texture without pixels");
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) throw std::runtime_error(std::string("software renderer: ") + SDL_GetError());
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return std::unique_ptr<RenderTarget>(new RenderTarget(renderer, surface, false));
}

RenderTarget::~RenderTarget() {
    // SDL frees a renderer's textures with it; the textures must not free them again.
    for (Texture* t : textures_) t->forgetTarget(this);
    // A set `surface_` marks a renderer made here. It goes before the surface it draws into; a
    // window's renderer is left to its owner.
    if (surface_) SDL_DestroyRenderer(renderer_);
    if (ownsSurface_) SDL_FreeSurface(surface_);
}

Vec2i RenderTarget::size() const {
    // The zeros remain if SDL cannot tell the size, and readPixels() then finds no overlap.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {w, h};
}

std::vector<Color32> RenderTarget::readPixels(const Rect& rect) const {
    const int x0 = static_cast<int>(std::floor(rect.x));
    const int y0 = static_cast<int>(std::floor(rect.y));
    const int w = std::max(0, static_cast<int>(rect.width));
    const int h = std::max(0, static_cast<int>(rect.height));
    // Starts as opaque black, so whatever lies outside the target, or a failed read, needs no
    // further handling.
    std::vector<Color32> out(std::size_t(w) * h, Color32(0, 0, 0, 255));
    const Vec2i full = size();
    // The part of the rectangle inside the target, in bottom-left coordinates.
    const int ix0 = std::max(x0, 0), iy0 = std::max(y0, 0);
    const int ix1 = std::min(x0 + w, full.x), iy1 = std::min(y0 + h, full.y);
    if (ix1 <= ix0 || iy1 <= iy0) return out;
    const int iw = ix1 - ix0, ih = iy1 - iy0;
    std::vector<Color32> rows(std::size_t(iw) * ih);
    // With a target 100 high and a rectangle at y 10, height 20, iy1 is 30 and the SDL area starts
    // at row 70. Its first row is y 29, which lands in row 19 of the result.
    SDL_Rect area{ix0, full.y - iy1, iw, ih};  // SDL rows run top-down
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGBA32, rows.data(), iw * 4) != 0) {
        Log::error("reading pixels failed: {}", SDL_GetError());
        return out;
    }
    for (int row = 0; row < ih; ++row) {
        const int yUp = iy1 - 1 - row;  // bottom-left y of this SDL row
        std::copy_n(rows.data() + std::size_t(row) * iw, iw,
                    out.data() + std::size_t(yUp - y0) * w + (ix0 - x0));
    }
    for (auto& p : out) p.a = 255;  // the screen has no transparency
    return out;
}

void RenderTarget::present() {
    // SDL queues draw commands; an offscreen frame is only finished once they ran.
    if (surface_) {
        SDL_RenderFlush(renderer_);
    } else {
        SDL_RenderPresent(renderer_);
    }
}

// The clip rectangle stays off and the draw colour stays `color` afterwards.
void RenderTarget::clear(Color32 color) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderClear(renderer_);
}

// Keeps each texture once, so the destructor notifies it once.
void RenderTarget::track(Texture* t) {
    if (std::find(textures_.begin(), textures_.end(), t) == textures_.end()) textures_.push_back(t);
}

void RenderTarget::untrack(Texture* t) { std::erase(textures_, t); }
