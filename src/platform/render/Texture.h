#pragma once
// Texture: an image kept on the CPU (so its pixels can be read and written) with a GPU copy per
// render target, made when it is first drawn there and refreshed after the pixels change.
//
// Pixel coordinates have the origin at the bottom left: (0, 0) is the bottom-left pixel and
// rows run upwards, like screen points and world y. uv (0, 0) is the bottom-left corner.
//
// Textures are shared (std::shared_ptr): sprites and renderers hold them. Main thread only,
// except that the factories may decode on any thread as long as no other thread touches the
// result.
//
// Art that is only drawn can be static: its CPU pixels go once they are on the GPU, and its GPU
// copy is made once at the size it is first shown at. A texture can also be unloaded (size
// kept, no pixels, drawn as nothing) and filled again later, so sprites made before their
// pixels are needed hold the same texture throughout; one whose pixels are on their way has a
// loader that the first draw or read calls to bring them. RGB24 textures are opaque and drawn
// without blending.
#include "platform/render/Color32.h"
#include "platform/render/PixelBuffer.h"
#include "platform/render/Rect.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct SDL_Surface;
struct SDL_Texture;
class RenderTarget;

class Texture {
public:
    /// RGB24 textures keep alpha at 255 and encode to PNG without an alpha channel.
    enum class Format { RGBA32, RGB24 };
    enum class Filter { Bilinear, Point };

    /// A texture of the given size, filled with transparent black (opaque black in RGB24).
    Texture(int width, int height, Format format = Format::RGBA32);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> create(int width, int height, Format format = Format::RGBA32);
    /// Decodes a PNG file; nullptr and a log line when it fails.
    static std::shared_ptr<Texture> load(const std::string& path);
    static std::shared_ptr<Texture> decode(std::span<const std::uint8_t> bytes);
    /// Rows bottom-up, width * height pixels.
    static std::shared_ptr<Texture> fromPixels(int width, int height,
                                               std::span<const Color32> pixels,
                                               Format format = Format::RGBA32);
    /// A texture of that size without pixels yet (see fill()); drawn as nothing until filled.
    static std::shared_ptr<Texture> unloaded(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    Vec2i size() const { return {width_, height_}; }
    Format format() const { return format_; }
    Filter filter() const { return filter_; }
    void setFilter(Filter f);

    /// Out-of-range reads give transparent black; out-of-range writes are ignored.
    Color32 getPixel(int x, int y) const;
    void setPixel(int x, int y, Color32 c);
    /// Bilinear sample at uv (clamped to the edges); texel centres at (i + 0.5) / size.
    Color getPixelBilinear(float u, float v) const;
    /// All pixels, rows bottom-up.
    std::vector<Color32> getPixels() const;
    /// width * height pixels, rows bottom-up; false (and nothing changes) on a size mismatch.
    bool setPixels(std::span<const Color32> pixels);
    /// Reinitialises to a new size, cleared like a new texture.
    void resize(int width, int height);
    /// Replaces size and pixels with a decoded image; false (texture unchanged) when decoding
    /// fails.
    bool loadImage(std::span<const std::uint8_t> bytes);
    /// Copies a rectangle of the screen as rendered this frame (call after rendering, e.g. from
    /// an end-of-frame sequence) to (destX, destY). Parts outside the screen read as black.
    /// False when no RenderSystem is running.
    bool readPixels(const Rect& screenRect, int destX, int destY);

    /// Takes decoded pixels (RGBA, rows top-down, as PngImage gives them) as its own, without a
    /// copy; opaque makes it RGB24. `bgra`: they come with red and blue swapped, the order the
    /// software renderer (and most GPU copies) want, so drawing uploads them as they are; a read
    /// or write of them puts them back first.
    void fill(int width, int height, PixelBuffer&& rgbaTopDown, bool opaque, bool bgra = false);
    /// Drops the pixels, GPU copies and loader; the size stays. Reads then give transparent black.
    void unload();
    /// Has pixels on the CPU or a GPU copy to draw.
    bool isLoaded() const { return surface_ || !gpu_.empty(); }
    /// Called once, on the main thread, by the first draw or pixel read of a texture that is not
    /// loaded; it is expected to fill() it. Replaces an earlier one; empty clears it.
    void setLoader(std::function<void()> loader) { loader_ = std::move(loader); }
    bool hasLoader() const { return bool(loader_); }
    /// Runs the loader, if any, when there is nothing loaded yet.
    void ensureLoaded();
    bool hasPixels() const { return surface_ != nullptr; }
    /// Static textures free their CPU pixels once a GPU copy holds them; a later write brings
    /// back a cleared image.
    void setStatic(bool isStatic) { static_ = isStatic; }
    bool isStatic() const { return static_; }
    bool isOpaque() const { return format_ == Format::RGB24; }

    std::vector<std::uint8_t> encodeToPNG() const;
    /// Writes a PNG file; false (and a log line) on failure.
    bool savePNG(const std::string& path) const;

    /// Pixel writes bump the version; GPU copies refresh lazily when it changed.
    std::uint64_t version() const { return version_; }
    void markChanged() { ++version_; }

    // --- used by the render module ---
    SDL_Surface* surface() const { return surface_; }
    /// The GPU copy on that target, created or refreshed as needed. On a renderer that scales on
    /// the CPU (SDL's software one), a static texture first asked for with the larger size it is
    /// shown at (up to six times its own) gets a copy of that size, scaled once here instead of in
    /// every frame; callers map texture pixels to the copy's by its size.
    SDL_Texture* gpuTexture(RenderTarget& target, Vec2i shownSize = {0, 0});
    /// Called by a target that goes away: forget its GPU copy (the target destroys it).
    void forgetTarget(const RenderTarget* target);

private:
    void dropGpuCopies();
    /// ensureLoaded(), and pixels in RGBA order.
    void loadForReading();
    void swapRedAndBlue();
    std::uint32_t pixelFormat() const;
    void adopt(int width, int height, PixelBuffer&& rgba);
    void ensurePixels();
    void freePixels();
    void upload(SDL_Texture* texture);
    struct GpuCopy {
        RenderTarget* target;
        SDL_Texture* texture;
        std::uint64_t version;
    };

    PixelBuffer pixels_;
    SDL_Surface* surface_ = nullptr;  // over pixels_: RGBA32, top-down rows; null when unloaded
    int width_ = 0, height_ = 0;
    Format format_;
    Filter filter_ = Filter::Bilinear;
    std::uint64_t version_ = 1;
    bool static_ = false;
    bool bgra_ = false;  // the CPU pixels' red and blue are swapped
    std::vector<GpuCopy> gpu_;
    std::function<void()> loader_;
};
