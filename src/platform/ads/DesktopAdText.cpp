/*
 * Turns a label and a pixel size into a texture through two maps: one font per size, then one
 * texture per size and text.
 */
#include "platform/ads/DesktopAdText.h"

#include "platform/render/Font.h"
#include "platform/render/Texture.h"

namespace {
// Labels change rarely (unit states, a countdown); past this many the cache starts afresh.
constexpr std::size_t kCacheLimit = 128;
}  // namespace

DesktopAdText::DesktopAdText() = default;

DesktopAdText::~DesktopAdText() = default;

std::shared_ptr<Texture> DesktopAdText::label(const std::string& text, int pixelSize) {
    if (text.empty() || pixelSize <= 0) return nullptr;
    const auto key = std::make_pair(pixelSize, text);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    auto& font = fonts_[pixelSize];
    if (!font) font = Font::defaultFont(pixelSize);
    if (!font) return nullptr;
    // Clearing drops only the cache's own references, so a texture a caller still holds stays
    // alive through its shared_ptr.
    if (cache_.size() >= kCacheLimit) cache_.clear();
    return cache_[key] = font->renderText(text);
}
