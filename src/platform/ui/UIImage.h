#pragma once
// UIImage: a sprite stretched over its rectangle, tinted by its colour; without a sprite, a plain
// rectangle of that colour.
#include "platform/ui/UIGraphic.h"

#include <memory>

class Sprite;

class UIImage : public UIGraphic {
public:
    UIImage() = default;
    explicit UIImage(std::shared_ptr<Sprite> sprite) : sprite_(std::move(sprite)) {}

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void setSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }

    void draw(RenderContext& context) override;

private:
    std::shared_ptr<Sprite> sprite_;
};
