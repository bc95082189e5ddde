#pragma once
// Sprite: a region of a texture with a pivot and a scale (pixels per world unit). Immutable once
// made; shared (std::shared_ptr) between renderers. Main thread only (load() keeps a cache).
//   auto s = Sprite::create(texture, Rect(0, 0, 64, 64), Vec2(0.5f), 100.f);
//   auto t = Sprite::load(path);       // whole image, centred pivot, 100 pixels per unit
#include "platform/render/Bounds.h"
#include "platform/render/Rect.h"

#include <memory>
#include <string>

class Texture;

class Sprite {
public:
    static constexpr float kDefaultPixelsPerUnit = 100.f;

    /// region in texture pixels (bottom-left origin); pivot in 0..1 of the region.
    Sprite(std::shared_ptr<Texture> texture, const Rect& region, Vec2 pivot, float pixelsPerUnit);

    static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture, const Rect& region,
                                          Vec2 pivot = Vec2(0.5f),
                                          float pixelsPerUnit = kDefaultPixelsPerUnit);
    /// The whole texture as a sprite.
    static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture, Vec2 pivot = Vec2(0.5f),
                                          float pixelsPerUnit = kDefaultPixelsPerUnit);
    /// A whole image file with a centred pivot. Loads of the same path share one sprite while
    /// any holder keeps it alive. nullptr (and a log line) when the file cannot be read.
    static std::shared_ptr<Sprite> load(const std::string& path,
                                        float pixelsPerUnit = kDefaultPixelsPerUnit);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const Rect& region() const { return region_; }
    /// Normalised pivot (0, 0 = bottom-left of the region).
    Vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    /// Size in world units at scale 1.
    Vec2 size() const { return region_.size() / pixelsPerUnit_; }
    /// Local-space box (the pivot at the origin), z extent 0.
    Bounds localBounds() const;

private:
    std::shared_ptr<Texture> texture_;
    Rect region_;
    Vec2 pivot_;
    float pixelsPerUnit_;
};
