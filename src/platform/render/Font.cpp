/*
 * Opens fonts through SDL_ttf, which is initialised on the first load that needs it, and turns
 * text into textures. load() hands out shared fonts from a cache of weak pointers, so a font
 * closes when its last holder lets go. renderText() draws to an SDL surface, converts it to RGBA
 * and copies it into a texture; measure() goes through the same path.
 */
#include "platform/render/Font.h"

#include "platform/core/Log.h"
#include "platform/render/Texture.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <fmt/format.h>

#include <unordered_map>

namespace {
bool ensureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        Log::error("SDL_ttf init failed: {}", TTF_GetError());
        return false;
    }
    return true;
}

int ttfAlign(Font::Align a) {
    switch (a) {
        case Font::Align::Center:
            return TTF_WRAPPED_ALIGN_CENTER;
        case Font::Align::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        default:
            return TTF_WRAPPED_ALIGN_LEFT;
    }
}
}  // namespace

Font::~Font() {
    // A font may be destroyed after SDL_ttf has shut down, when closing it is no longer allowed.
    if (font_ && TTF_WasInit()) TTF_CloseFont(font_);
}

namespace {
std::string& defaultFontPath() {
    // A function-local static exists from its first use, so the path can be read or set during
    // static initialisation too.
    static std::string path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    return path;
}
}  // namespace

const std::string& Font::defaultPath() { return defaultFontPath(); }

void Font::setDefaultPath(std::string path) { defaultFontPath() = std::move(path); }

std::shared_ptr<Font> Font::load(const std::string& path, int pixelSize) {
    static std::unordered_map<std::string, std::weak_ptr<Font>> cache;  // shares, keeps nothing
    // Clamped before the key is built, so sizes 0 and 1 share the entry "path@1".
    if (pixelSize < 1) pixelSize = 1;
    const std::string key = fmt::format("{}@{}", path, pixelSize);
    if (auto it = cache.find(key); it != cache.end()) {
        if (auto alive = it->second.lock()) return alive;
    }
    if (!ensureTtf()) return nullptr;
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
    if (!f) {
        Log::error("cannot open font '{}': {}", path, TTF_GetError());
        return nullptr;
    }
    auto font = std::shared_ptr<Font>(new Font(f, pixelSize));
    // Also overwrites an expired entry left by a font that has since closed.
    cache[key] = font;
    return font;
}

int Font::lineHeight() const { return TTF_FontLineSkip(font_); }

// Rasterises the text and builds a texture just to read its size, so keep the result rather than
// measuring repeatedly. Empty text and failed rendering both give (0, 0).
Vec2i Font::measure(std::string_view utf8, int wrapWidth) const {
    auto t = renderText(utf8, Align::Left, wrapWidth);
    return t ? t->size() : Vec2i(0, 0);
}

std::shared_ptr<Texture> Font::renderText(std::string_view utf8, Align align, int wrapWidth) const {
    if (utf8.empty()) return nullptr;
    // SDL_ttf needs a terminated string, which a string_view doesn't guarantee.
    const std::string text(utf8);
    // Alignment is state of the shared font, so it is set before each rendering.
    TTF_SetFontWrappedAlign(font_, ttfAlign(align));
    // Wrap length 0 breaks at newlines only.
    SDL_Surface* s =
        TTF_RenderUTF8_Blended_Wrapped(font_, text.c_str(), SDL_Color{255, 255, 255, 255},
                                       static_cast<Uint32>(std::max(wrapWidth, 0)));
    if (!s) {
        Log::error("text rendering failed: {}", TTF_GetError());
        return nullptr;
    }
    // RGBA32 puts the bytes in r, g, b, a order on any platform, matching Color32.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return nullptr;
    auto t = Texture::create(rgba->w, rgba->h);
    // Texture rows run bottom-up; the surface's top-down.
    std::vector<Color32> px(std::size_t(rgba->w) * rgba->h);
    // With a height of 3, texture row 0 reads surface row 2. Source rows advance by pitch, which
    // may exceed the width in bytes because of padding.
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const Color32*>(
            static_cast<const void*>(static_cast<const std::uint8_t*>(rgba->pixels) +
                                     std::size_t(rgba->h - 1 - y) * rgba->pitch));
        std::copy_n(row, rgba->w, px.data() + std::size_t(y) * rgba->w);
    }
    SDL_FreeSurface(rgba);
    t->setPixels(px);
    return t;
}
