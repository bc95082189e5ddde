/*
 * Holds an image as CPU pixels in an SDL surface over `pixels_`, plus a GPU copy for each
 * RenderTarget it was drawn on. Pixels may come late: a stored loader runs when they are first
 * needed. gpuTexture() makes the copy for a target and uploads again when its version differs from
 * `version_`, so code that changes pixels ends with markChanged(). Surface rows run top-down while
 * the pixel accessors count y from the bottom. `bgra_` tells the byte order, and reading or
 * writing first restores RGBA. A static texture gives up its CPU pixels after an upload.
 */
#include "platform/render/Texture.h"

#include "platform/core/Log.h"
#include "platform/render/BilinearScale.h"
#include "platform/render/ParallelRows.h"
#include "platform/render/PngImage.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTarget.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {
// An RGBA32 surface over `pixels` (which must outlive it); SDL leaves the pixels alone.
SDL_Surface* wrap(PixelBuffer& pixels, int w, int h) {
    // Negative sizes count as 0, and the pitch is exactly four bytes per pixel with no padding,
    // matching bytesFor().
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), std::max(w, 0), std::max(h, 0), 32,
                                           std::max(w, 0) * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) throw std::runtime_error(std::string("texture surface: ") + SDL_GetError());
    return s;
}

// Row 0 is the top. Callers holding a bottom-up y pass height - 1 - y: in an image 4 high, y 0 is
// row 3.
std::uint8_t* row(SDL_Surface* s, int sdlRow) {
    return static_cast<std::uint8_t*>(s->pixels) + sdlRow * s->pitch;
}

// How much larger than its pixels art is copied for the GPU: smooth art (a lens's rim) is drawn
// small and shown large.
constexpr int kMostShown = 6;

// The cast comes first so the product is not computed in int: 30000 x 30000 x 4 is 3.6 billion,
// beyond a 32-bit int.
std::size_t bytesFor(int w, int h) { return std::size_t(std::max(w, 0)) * std::max(h, 0) * 4; }

// A GPU samples any format it lists, so the pixels go in the order they are in; the software
// renderer copies fastest in its own format.
std::uint32_t copyFormat(RenderTarget& target, std::uint32_t pixels) {
    // If the query fails or the list lacks the format, the target's own format is used and
    // upload() converts.
    SDL_RendererInfo info{};
    if (RenderSystem::scalesAsItDraws(target) && SDL_GetRendererInfo(target.sdl(), &info) == 0)
        for (std::uint32_t i = 0; i < info.num_texture_formats; ++i)
            if (info.texture_formats[i] == pixels) return pixels;
    return target.textureFormat();
}

}  // namespace

// Allocates blank pixels at once; unloaded() is the way to get a size without them.
Texture::Texture(int width, int height, Format format)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), format_(format) {
    ensurePixels();
}

// Takes over a top-down RGBA buffer. The old surface is freed before its buffer is replaced, and
// the new one is wrapped only after the move, so it points into `pixels_`. Format, version and GPU
// copies are left to the caller.
void Texture::adopt(int width, int height, PixelBuffer&& rgba) {
    freePixels();
    pixels_ = std::move(rgba);
    bgra_ = false;
    surface_ = wrap(pixels_, width, height);
    width_ = width;
    height_ = height;
}

// For writers: afterwards there is a surface in RGBA order, either the existing pixels or a blank
// buffer of the current size.
void Texture::ensurePixels() {
    loadForReading();
    if (surface_) return;
    adopt(width_, height_, PixelBuffer(bytesFor(width_, height_)));  // zeroed: transparent black
    // Keeps the rule that an RGB24 texture has alpha 255 even while blank.
    if (format_ == Format::RGB24) {
        for (int y = 0; y < height_; ++y) {
            std::uint8_t* p = row(surface_, y);
            for (int x = 0; x < width_; ++x) p[x * 4 + 3] = 255;
        }
    }
}

// Afterwards the pixels are in RGBA order, or there are none. The colours themselves do not
// change, so GPU copies stay valid and no markChanged() is needed; upload() works out the order
// afresh each time.
void Texture::loadForReading() {
    ensureLoaded();
    if (!bgra_ || !surface_) return;
    swapRedAndBlue();
    bgra_ = false;
}

// Works in place and undoes itself when run twice. It leaves `bgra_` alone, so the caller must
// update it or free the pixels.
void Texture::swapRedAndBlue() {
    auto* p = static_cast<std::uint8_t*>(surface_->pixels);
    const int pitch = surface_->pitch, w = width_;
    ParallelRows::run(height_, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            std::uint8_t* row = p + std::ptrdiff_t(y) * pitch;
            for (int x = 0; x < w; ++x) std::swap(row[x * 4], row[x * 4 + 2]);
        }
    });
}

// Does nothing while pixels or a GPU copy exist, so a static texture that was uploaded and freed
// is not loaded again.
void Texture::ensureLoaded() {
    if (surface_ || !gpu_.empty() || !loader_) return;
    // Moved out and cleared before the call: a loader that calls fill() would otherwise have its
    // own function destroyed while running, and a nested ensureLoaded() would start it again.
    const std::function<void()> loader = std::move(loader_);
    loader_ = nullptr;
    loader();
}

Texture::~Texture() {
    dropGpuCopies();
    freePixels();
}

// The surface goes first because it points into the buffer, which SDL does not own. Size, format
// and GPU copies stay.
void Texture::freePixels() {
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
    pixels_.release();
    bgra_ = false;
}

std::shared_ptr<Texture> Texture::create(int width, int height, Format format) {
    return std::make_shared<Texture>(width, height, format);
}

std::shared_ptr<Texture> Texture::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::error("cannot open image '{}': {}", path, std::strerror(errno));
        return nullptr;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    PngImage png = PngImage::decode(bytes);
    if (!png.ok()) {
        Log::error("cannot decode image '{}': {}", path, png.error);
        return nullptr;
    }
    // Starting from an unloaded texture avoids allocating blank pixels that adopt() would replace
    // at once.
    auto t = unloaded(png.width, png.height);
    t->format_ = png.hasAlpha ? Format::RGBA32 : Format::RGB24;
    t->adopt(png.width, png.height, std::move(png.rgba));
    return t;
}

std::shared_ptr<Texture> Texture::decode(std::span<const std::uint8_t> bytes) {
    // The 8x8 size is a placeholder; loadImage() replaces it with the decoded image's.
    auto t = create(8, 8);
    if (!t->loadImage(bytes)) return nullptr;
    return t;
}

// Pixels are given bottom row first. A wrong count is logged and still returns a texture, left
// blank, so the result is not null.
std::shared_ptr<Texture> Texture::fromPixels(int width, int height, std::span<const Color32> pixels,
                                             Format format) {
    auto t = create(width, height, format);
    if (!t->setPixels(pixels))
        Log::error("texture: {} pixels given for {}x{}", pixels.size(), width, height);
    return t;
}

// Made at 0x0 and then given its size, so no memory is spent on pixels. Without a surface,
// ensureLoaded() can later run a loader.
std::shared_ptr<Texture> Texture::unloaded(int width, int height) {
    auto t = create(0, 0);
    t->freePixels();
    t->width_ = std::max(width, 0);
    t->height_ = std::max(height, 0);
    return t;
}

// A buffer of the wrong length leaves the texture as it was. `opaque` picks the format; the alpha
// bytes are kept as given.
void Texture::fill(int width, int height, PixelBuffer&& rgbaTopDown, bool opaque, bool bgra) {
    if (rgbaTopDown.size() != bytesFor(width, height)) {
        Log::error("texture: {} bytes given for {}x{}", rgbaTopDown.size(), width, height);
        return;
    }
    dropGpuCopies();
    loader_ = nullptr;
    adopt(width, height, std::move(rgbaTopDown));
    // Must follow adopt(), which resets the flag to RGBA.
    bgra_ = bgra;
    format_ = opaque ? Format::RGB24 : Format::RGBA32;
    markChanged();
}

// Width and height survive, but with the loader gone nothing brings the pixels back until new ones
// are supplied.
void Texture::unload() {
    dropGpuCopies();
    freePixels();
    loader_ = nullptr;
}

void Texture::setFilter(Filter f) {
    if (filter_ == f) return;
    filter_ = f;
    // Scale mode is a property of the SDL texture, so existing copies change without an upload;
    // later copies read `filter_` when made.
    for (GpuCopy& g : gpu_) {
        SDL_SetTextureScaleMode(g.texture,
                                f == Filter::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
}

Color32 Texture::getPixel(int x, int y) const {
    // Loading comes before the bounds check because a loader may change the size. The const_cast
    // covers this lazy loading and reordering. Out of range, or without pixels, the result is a
    // default Color32.
    const_cast<Texture*>(this)->loadForReading();
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const std::uint8_t* p = row(surface_, height_ - 1 - y) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

void Texture::setPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    ensurePixels();
    std::uint8_t* p = row(surface_, height_ - 1 - y) + x * 4;
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    // RGB24 ignores the given alpha to stay opaque.
    p[3] = format_ == Format::RGB24 ? 255 : c.a;
    markChanged();
}

Color Texture::getPixelBilinear(float u, float v) const {
    if (width_ == 0 || height_ == 0) return Color::clear();
    // Subtracting half a pixel puts samples at pixel centres. With width 4, u 0.5 gives 1.5, an
    // even mix of columns 1 and 2; u 0 gives -0.5, clamped to column 0, so edges extend instead of
    // wrapping. The zero-size return above keeps the clamp's upper bound from being negative.
    const float fx = std::clamp(u * width_ - 0.5f, 0.f, float(width_ - 1));
    const float fy = std::clamp(v * height_ - 0.5f, 0.f, float(height_ - 1));
    const int x0 = int(fx), y0 = int(fy);
    const int x1 = std::min(x0 + 1, width_ - 1), y1 = std::min(y0 + 1, height_ - 1);
    const float tx = fx - x0, ty = fy - y0;
    auto at = [&](int x, int y) { return getPixel(x, y).toColor().toVec4(); };
    const Vec4 c =
        glm::mix(glm::mix(at(x0, y0), at(x1, y0), tx), glm::mix(at(x0, y1), at(x1, y1), tx), ty);
    return Color::fromVec4(c);
}

std::vector<Color32> Texture::getPixels() const {
    const_cast<Texture*>(this)->loadForReading();
    std::vector<Color32> out(std::size_t(width_) * height_);
    if (!surface_) return out;
    for (int y = 0; y < height_; ++y) {
        // Copies whole rows, which needs Color32 to be four bytes in r, g, b, a order. The flip
        // makes row 0 of the result the bottom one.
        std::memcpy(out.data() + std::size_t(y) * width_, row(surface_, height_ - 1 - y),
                    std::size_t(width_) * 4);
    }
    return out;
}

// Needs exactly width x height pixels, bottom row first; any other count returns false with
// nothing changed.
bool Texture::setPixels(std::span<const Color32> pixels) {
    if (pixels.size() != std::size_t(width_) * height_) return false;
    ensurePixels();
    for (int y = 0; y < height_; ++y) {
        std::uint8_t* dst = row(surface_, height_ - 1 - y);
        std::memcpy(dst, pixels.data() + std::size_t(y) * width_, std::size_t(width_) * 4);
        if (format_ == Format::RGB24) {
            for (int x = 0; x < width_; ++x) dst[x * 4 + 3] = 255;
        }
    }
    markChanged();
    return true;
}

// The content is not scaled or kept: the result is blank at the new size. Surface and buffer are
// swapped together because one points into the other, and `fresh` frees the old pair when it goes
// out of scope.
void Texture::resize(int width, int height) {
    Texture fresh(width, height, format_);
    std::swap(surface_, fresh.surface_);
    std::swap(pixels_, fresh.pixels_);
    bgra_ = false;
    loader_ = nullptr;
    width_ = fresh.width_;
    height_ = fresh.height_;
    dropGpuCopies();
    markChanged();
}

// Used while the targets are alive: each SDL texture is destroyed here and the target told to stop
// tracking. When a target dies, forgetTarget() is used instead.
void Texture::dropGpuCopies() {
    for (GpuCopy& g : gpu_) {  // the size changed: they are made again when drawn
        SDL_DestroyTexture(g.texture);
        g.target->untrack(this);
    }
    gpu_.clear();
}

bool Texture::loadImage(std::span<const std::uint8_t> bytes) {
    // Decoding comes before any change, so a bad image leaves the current one in place.
    PngImage png = PngImage::decode(bytes);
    if (!png.ok()) {
        Log::error("cannot decode image ({} bytes): {}", bytes.size(), png.error);
        return false;
    }
    dropGpuCopies();
    loader_ = nullptr;
    format_ = png.hasAlpha ? Format::RGBA32 : Format::RGB24;
    adopt(png.width, png.height, std::move(png.rgba));
    markChanged();
    return true;
}

// Writes a screen rectangle with its bottom-left corner at destX, destY. What falls outside the
// texture is skipped: with destY -2, the two lowest rows are dropped.
bool Texture::readPixels(const Rect& screenRect, int destX, int destY) {
    RenderSystem* rs = RenderSystem::find();
    if (!rs) {
        Log::error("readPixels: no RenderSystem is running");
        return false;
    }
    std::vector<Color32> px;
    if (!rs->readPixels(screenRect, px)) return false;
    // The index into `px` assumes rows of exactly w pixels, so w must be rounded as the read
    // rounds it; RenderTarget::readPixels() truncates the same way.
    const int w = std::max(0, int(screenRect.width)), h = std::max(0, int(screenRect.height));
    ensurePixels();
    for (int y = 0; y < h; ++y) {
        const int ty = destY + y;
        if (ty < 0 || ty >= height_) continue;
        for (int x = 0; x < w; ++x) {
            const int tx = destX + x;
            if (tx < 0 || tx >= width_) continue;
            const Color32 c = px[std::size_t(y) * w + x];
            std::uint8_t* p = row(surface_, height_ - 1 - ty) + tx * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = 255;
        }
    }
    markChanged();
    return true;
}

std::vector<std::uint8_t> Texture::encodeToPNG() const {
    const_cast<Texture*>(this)->loadForReading();
    if (!surface_) {
        Log::error("PNG encoding: the texture's pixels are not loaded");
        return {};
    }
    // The surface is RGBA32 whatever the format; RGB24 textures are written without alpha.
    const bool alpha = format_ != Format::RGB24;
    const std::size_t channels = alpha ? 4 : 3;
    std::vector<std::uint8_t> pixels;
    pixels.reserve(std::size_t(width_) * height_ * channels);
    // PNG rows run top-down like the surface's, so there is no flip here. Taking the first three
    // bytes of four leaves out alpha.
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* p = row(surface_, y);
        for (int x = 0; x < width_; ++x, p += 4) pixels.insert(pixels.end(), p, p + channels);
    }
    std::string error;
    std::vector<std::uint8_t> out = PngImage::encode(pixels, width_, height_, alpha, error);
    if (out.empty()) Log::error("PNG encoding failed: {}", error);
    return out;
}

bool Texture::savePNG(const std::string& path) const {
    // Encoding comes before opening, so a failure does not truncate a file that is already there.
    const std::vector<std::uint8_t> bytes = encodeToPNG();
    if (bytes.empty()) return false;
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "wb");
    if (!rw) {
        Log::error("cannot write '{}': {}", path, SDL_GetError());
        return false;
    }
    const bool ok = SDL_RWwrite(rw, bytes.data(), 1, bytes.size()) == bytes.size();
    SDL_RWclose(rw);
    if (!ok) Log::error("cannot write '{}'", path);
    return ok;
}

// Returns this target's copy, or nullptr when there are no pixels to make one from or SDL fails. A
// copy keeps its first size until dropGpuCopies(), whatever `shownSize` later calls pass.
SDL_Texture* Texture::gpuTexture(RenderTarget& target, Vec2i shownSize) {
    auto it = std::find_if(gpu_.begin(), gpu_.end(),
                           [&](const GpuCopy& g) { return g.target == &target; });
    if (it == gpu_.end()) {
        ensureLoaded();
        if (width_ == 0 || height_ == 0 || !surface_) return nullptr;
        // For a static 100x50 image on a target that scales on the CPU: shown at 300x150, the copy
        // is made at 300x150; at 101x51 the one-pixel difference is ignored; at 700x350 it exceeds
        // six times the size. The last two keep 100x50.
        Vec2i copy = size();
        // Art shown larger than it is (backgrounds stretched to cover the view, a zoomed camera)
        // is scaled once here, where the renderer would scale it on the CPU every frame. Art
        // shown smaller keeps its size: what first shows mid-entrance, growing from nothing,
        // must not leave a small copy to be blown up later.
        if (static_ && !RenderSystem::scalesAsItDraws(target) &&
            shownSize.x <= kMostShown * width_ && shownSize.y <= kMostShown * height_ &&
            shownSize.x >= width_ && shownSize.y >= height_ &&
            (shownSize.x - width_ > 1 || shownSize.y - height_ > 1))
            copy = shownSize;
        SDL_Texture* t = SDL_CreateTexture(target.sdl(), copyFormat(target, pixelFormat()),
                                           SDL_TEXTUREACCESS_STATIC, copy.x, copy.y);
        if (!t) {
            Log::error("cannot create a {}x{} texture: {}", copy.x, copy.y, SDL_GetError());
            return nullptr;
        }
        // An opaque image needs no mixing with what is below, which saves the renderer work.
        SDL_SetTextureBlendMode(t, isOpaque() ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(
            t, filter_ == Filter::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        gpu_.push_back({&target, t, 0});
        // Lets the target's destructor call forgetTarget(), so no copy outlives its renderer.
        target.track(this);
        it = gpu_.end() - 1;
    }
    // Versions are kept per copy, so each target catches up when it next draws. Without a surface,
    // as after a static upload, the existing copy is used as it is.
    if (it->version != version_ && surface_) {
        upload(it->texture);
        it->version = version_;
    }
    return it->texture;
}

// Needs a surface, which gpuTexture() checks. The size and format come from the SDL texture, since
// the copy may be larger than the image.
void Texture::upload(SDL_Texture* texture) {
    std::uint32_t format = 0;
    int w = 0, h = 0;
    SDL_QueryTexture(texture, &format, nullptr, &w, &h);
    // Pixels in the copy's byte order go as they are, in the other of the two orders they are
    // swapped on the way, and into any other format they are converted through a copy.
    const bool swaps = format == (bgra_ ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_BGRA32);
    // A scaled copy is made in the target's byte order by several threads at once, and a static
    // texture's pixels are reordered in place: one image's worth of extra memory at a time.
    PixelRows src{static_cast<std::uint8_t*>(surface_->pixels), width_, height_, surface_->pitch};
    // Read before any freePixels(), which resets `bgra_`.
    std::uint32_t srcFormat = pixelFormat();
    PixelBuffer scaled;
    if (w != width_ || h != height_) {
        scaled.resize(bytesFor(w, h));
        const PixelRows to{scaled.data(), w, h, w * 4};
        const BilinearScale scale(src, to, swaps);
        ParallelRows::run(h, [&](int begin, int end) { scale.rows(begin, end); });
        // The scaled pixels are complete, so the originals can go before SDL makes its own copy;
        // `src` moves to the new buffer right after.
        if (static_) freePixels();
        src = to;
        if (swaps) srcFormat = format;
    } else if (swaps && static_) {
        // Done in place since these pixels are freed at the end, which is also why `bgra_` is not
        // updated. A texture that keeps its pixels takes the converting path below instead.
        swapRedAndBlue();
        srcFormat = format;
    }
    if (srcFormat == format) {
        SDL_UpdateTexture(texture, nullptr, src.pixels, src.pitch);
    } else {
        std::vector<std::uint8_t> converted(std::size_t(w) * h * 4);
        SDL_ConvertPixels(w, h, srcFormat, src.pixels, src.pitch, format, converted.data(), w * 4);
        SDL_UpdateTexture(texture, nullptr, converted.data(), w * 4);
    }
    // From here the GPU copy is the only holder of the image. After the scaled path the pixels are
    // already gone and this call does nothing.
    if (static_) freePixels();
}

// Byte order of the CPU pixels, not of the GPU copies.
std::uint32_t Texture::pixelFormat() const {
    return bgra_ ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_RGBA32;
}

// Called from the target's destructor. It neither destroys the SDL textures, which go with the
// renderer, nor calls untrack(), which would change the list that destructor is looping over.
void Texture::forgetTarget(const RenderTarget* target) {
    std::erase_if(gpu_, [&](const GpuCopy& g) { return g.target == target; });
}
