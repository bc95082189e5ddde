#pragma once
// UIImage: a sprite stretched over its rectangle, tinted by its colour; without a sprite, a plain
// rectangle of that colour. A sliced image keeps the sprite's edges (its rounded corners and
// outline) at their size and stretches only the middle, so one piece of art serves rectangles
// of any shape.
#include "platform/ui/UIGraphic.h"

#include <memory>

class Sprite;

class UIImage : public UIGraphic {
public:
    UIImage() = default;
    explicit UIImage(std::shared_ptr<Sprite> sprite) : sprite_(std::move(sprite)) {}

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void setSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    /// Slices the sprite: a border this many artwork pixels wide on every side (at
    /// Sprite::kDefaultPixelsPerUnit, whatever density was loaded) is drawn as that many units
    /// of the rectangle, less where the rectangle is too small for two. 0 stretches it whole.
    void setBorder(float artPixels) { border_ = artPixels; }
    float border() const { return border_; }

    void draw(RenderContext& context) override;

private:
    void drawSliced(RenderContext& context, const Color& color);

    std::shared_ptr<Sprite> sprite_;
    float border_ = 0;
};
