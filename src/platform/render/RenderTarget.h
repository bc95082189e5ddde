#pragma once
// Where frames are drawn: an SDL renderer, either a window's (made by the desktop backend, not
// owned), an offscreen software renderer on a surface of its own (no video driver needed, the
// same pixels on every machine), or one that paints into a texture's own pixels. Textures keep
// their GPU copies per target; a target that goes away tells them. Main thread only.
#include "platform/core/Math.h"
#include "platform/render/Color32.h"
#include "platform/render/Rect.h"

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
class Texture;

class RenderTarget {
public:
    /// Wraps a window's renderer; present() shows the frame (offscreen: runs the queued draws).
    explicit RenderTarget(SDL_Renderer* windowRenderer);
    /// A software renderer drawing into a surface of that size; present() does nothing.
    static std::unique_ptr<RenderTarget> createOffscreen(Vec2i size);
    /// The software renderer painting into `texture`'s CPU pixels, so what it draws is what an
    /// offscreen frame would show. The texture must keep its pixels (not static, not resized or
    /// refilled) while the target lives; after drawing, present() and then tell the texture
    /// (markChanged) so its GPU copies refresh.
    static std::unique_ptr<RenderTarget> createOn(Texture& texture);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    SDL_Renderer* sdl() const { return renderer_; }
    bool isOffscreen() const { return surface_ != nullptr; }
    /// Output size in pixels.
    Vec2i size() const;
    /// The SDL pixel format textures are made in here: the renderer's own first choice, so the
    /// software renderer copies them without a conversion each frame.
    std::uint32_t textureFormat() const { return textureFormat_; }

    /// Pixels of a rectangle (screen pixels, bottom-left origin) as drawn so far, rows bottom-up.
    /// Parts outside the target read as opaque black.
    std::vector<Color32> readPixels(const Rect& rect) const;
    void present();
    /// Fills the whole target with a colour.
    void clear(Color32 color);

    // Texture bookkeeping (Texture calls these).
    void track(Texture* t);
    void untrack(Texture* t);

private:
    RenderTarget(SDL_Renderer* renderer, SDL_Surface* surface, bool ownsSurface);
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // renderer_ is owned when set, the surface when ownsSurface_
    bool ownsSurface_ = false;
    std::uint32_t textureFormat_ = 0;
    std::vector<Texture*> textures_;
};
