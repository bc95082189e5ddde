#include "platform/ads/DesktopAdText.h"

#include "platform/core/Log.h"
#include "platform/render/Texture.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <vector>

namespace {
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Labels change rarely (unit states, a countdown); past this many the cache starts afresh.
constexpr std::size_t kCacheLimit = 128;
}  // namespace

struct DesktopAdText::Font {
    TTF_Font* ttf = nullptr;
    ~Font() {
        if (ttf) TTF_CloseFont(ttf);
    }
};

DesktopAdText::DesktopAdText() = default;

DesktopAdText::~DesktopAdText() {
    cache_.clear();
    fonts_.clear();
    if (ttfStarted_) TTF_Quit();
}

DesktopAdText::Font* DesktopAdText::font(int pixelSize) {
    if (fontMissing_) return nullptr;
    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            Log::warn("Ads: no text for house ads, SDL_ttf failed to start: {}", TTF_GetError());
            fontMissing_ = true;
            return nullptr;
        }
        ttfStarted_ = true;  // TTF_Init counts, so every instance quits its own start
    }
    auto& slot = fonts_[pixelSize];
    if (!slot) {
        slot = std::make_unique<Font>();
        slot->ttf = TTF_OpenFont(kFontPath, pixelSize);
        if (!slot->ttf) {
            Log::warn("Ads: no text for house ads, cannot open {}: {}", kFontPath, TTF_GetError());
            fontMissing_ = true;
            fonts_.erase(pixelSize);
            return nullptr;
        }
    }
    return slot.get();
}

std::shared_ptr<Texture> DesktopAdText::label(const std::string& text, int pixelSize) {
    if (text.empty() || pixelSize <= 0) return nullptr;
    const auto key = std::make_pair(pixelSize, text);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    Font* f = font(pixelSize);
    if (!f) return nullptr;

    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(f->ttf, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return nullptr;

    // SDL rows run downwards; textures take rows bottom-up.
    std::vector<Color32> pixels(static_cast<std::size_t>(rgba->w) * rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        Color32* out = &pixels[static_cast<std::size_t>(rgba->h - 1 - y) * rgba->w];
        for (int x = 0; x < rgba->w; ++x) {
            out[x] = {row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]};
        }
    }
    SDL_UnlockSurface(rgba);
    auto texture = Texture::fromPixels(rgba->w, rgba->h, pixels);
    SDL_FreeSurface(rgba);

    if (cache_.size() >= kCacheLimit) cache_.clear();
    cache_[key] = texture;
    return texture;
}
