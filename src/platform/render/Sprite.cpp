/*
 * Builds sprites and works out their local extent. Both create() overloads end in the same
 * constructor, and load() puts a lookup in front of them, so an image is read again only when no
 * live sprite is cached for that path and scale.
 */
#include "platform/render/Sprite.h"

#include "platform/render/Texture.h"

#include <fmt/format.h>

#include <unordered_map>

// A scale that is zero, negative or NaN becomes the default, so size() has a positive divisor.
Sprite::Sprite(std::shared_ptr<Texture> texture, const Rect& region, Vec2 pivot,
               float pixelsPerUnit)
    : texture_(std::move(texture)),
      region_(region),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : kDefaultPixelsPerUnit) {}

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture, const Rect& region,
                                       Vec2 pivot, float pixelsPerUnit) {
    return std::make_shared<Sprite>(std::move(texture), region, pivot, pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture, Vec2 pivot,
                                       float pixelsPerUnit) {
    // Measured before the move below, which leaves texture null.
    const Rect whole =
        texture ? Rect(0, 0, float(texture->width()), float(texture->height())) : Rect();
    return create(std::move(texture), whole, pivot, pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::load(const std::string& path, float pixelsPerUnit) {
    // Weak entries: the cache shares what is alive and keeps nothing alive itself.
    static std::unordered_map<std::string, std::weak_ptr<Sprite>> cache;
    // The scale is part of the key: one path at 100 and at 50 gives two sprites.
    const std::string key = fmt::format("{}@{}", path, pixelsPerUnit);
    if (auto it = cache.find(key); it != cache.end()) {
        if (auto alive = it->second.lock()) return alive;
    }
    auto texture = Texture::load(path);
    if (!texture) return nullptr;
    auto sprite = create(std::move(texture), Vec2(0.5f), pixelsPerUnit);
    // Expired entries are swept only past 256; live ones stay, so the map can grow beyond that.
    if (cache.size() > 256) std::erase_if(cache, [](const auto& e) { return e.second.expired(); });
    cache[key] = sprite;
    return sprite;
}

Bounds Sprite::localBounds() const {
    const Vec2 s = size();
    // A 64x64 region at 100 pixels per unit with pivot 0.5 spans -0.32 to 0.32 on both axes.
    const Vec2 lo = -pivot_ * s;
    return Bounds::fromMinMax(Vec3(lo, 0.f), Vec3(lo + s, 0.f));
}
