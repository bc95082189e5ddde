/*
 * Opens TrueType fonts through SDL_ttf and measures and rasterises text with them. get() first
 * looks in a map of weak pointers and opens the file only when no living font has the same path
 * and size. SDL_ttf counts its starts, so each font holds one TTF_Init(), given back by the
 * destructor, or by get() when opening fails.
 */
#include "platform/ui/UIFont.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Texture.h"

namespace {
using Key = std::pair<std::string, int>;
// Shares open fonts between texts; entries expire with their last holder.
std::map<Key, std::weak_ptr<UIFont>>& openFonts() {
    static std::map<Key, std::weak_ptr<UIFont>> fonts;
    return fonts;
}
}  // namespace

std::shared_ptr<UIFont> UIFont::get(const std::string& path, int pixelSize) {
    // Clamped before the key is made, so sizes 0 and 1 share one entry.
    pixelSize = std::max(1, pixelSize);
    const Key key{path, pixelSize};
    auto& fonts = openFonts();
    if (auto it = fonts.find(key); it != fonts.end()) {
        if (auto font = it->second.lock()) return font;
    }
    if (TTF_Init() != 0) {
        Log::error("SDL_ttf failed to start: {}", TTF_GetError());
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        Log::error("font '{}' at {} px cannot be opened: {}", path, pixelSize, TTF_GetError());
        TTF_Quit();
        return nullptr;
    }
    // The constructor is private, which rules out std::make_shared.
    std::shared_ptr<UIFont> shared(new UIFont(font, pixelSize));
    fonts[key] = shared;
    return shared;
}

UIFont::~UIFont() {
    // The font has to be closed first, as the last TTF_Quit() shuts the library down.
    TTF_CloseFont(font_);
    TTF_Quit();
}

int UIFont::lineSkip() const {
    return TTF_FontLineSkip(font_);
}

int UIFont::width(std::string_view utf8) const {
    if (utf8.empty()) return 0;
    // SDL_ttf reads up to a terminating zero, which a string_view need not have.
    const std::string text(utf8);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font_, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

std::shared_ptr<Texture> UIFont::rasterize(std::string_view utf8) const {
    if (utf8.empty()) return nullptr;
    const std::string text(utf8);
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return nullptr;
    // This format stores the bytes as R, G, B, A on any machine, as the copy loop below expects.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return nullptr;
    const int w = rgba->w, h = rgba->h;
    std::vector<Color32> pixels(static_cast<std::size_t>(w) * h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < h; ++y) {  // SDL rows run downwards, textures' upwards
        // Rows are stepped by pitch, in bytes, because a surface may pad its rows beyond 4 * w.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        Color32* out = pixels.data() + static_cast<std::size_t>(h - 1 - y) * w;
        for (int x = 0; x < w; ++x)
            out[x] = {row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]};
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return Texture::fromPixels(w, h, pixels);
}
