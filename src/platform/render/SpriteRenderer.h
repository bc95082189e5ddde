/*
 * Holds the state of a drawn sprite: what to show, its tint and its mirroring. The setters only
 * store values, and draw() and bounds() read them afresh on each call, so a change needs no
 * further step to take effect.
 */
#pragma once
// Draws a sprite at its object's transform, tinted by a colour (alpha included), optionally
// mirrored about the pivot.
#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

#include <memory>

class Sprite;

class SpriteRenderer : public Renderer, public HasColor {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::shared_ptr<Sprite> sprite) : sprite_(std::move(sprite)) {}

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void setSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    Color color() const override { return color_; }
    void setColor(const Color& c) override { color_ = c; }
    bool flipX() const { return flipX_; }
    void setFlipX(bool f) { flipX_ = f; }
    bool flipY() const { return flipY_; }
    void setFlipY(bool f) { flipY_ = f; }

    void draw(RenderContext& context) override;
    Bounds bounds() const override;
    void describe(nlohmann::json& out) const override;

private:
    // May be null: draw() then does nothing and bounds() falls back to the base class. Holding it
    // also keeps the entry in Sprite::load()'s cache alive.
    std::shared_ptr<Sprite> sprite_;
    Color color_;
    bool flipX_ = false;
    bool flipY_ = false;
};
