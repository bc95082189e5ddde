/*
 * Turns the text into one texture and draws it as an aligned quad. draw() and preferredSize() both
 * go through block(), which gathers what the raster depends on into a key and reuses the cached
 * block while the key is equal. Setters therefore only store values, and the work waits for the
 * next use.
 */
#include "platform/ui/UIText.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "platform/render/RenderContext.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"

float UIText::scale() const {
    const UIRect* r = rect();
    const Canvas* canvas = r ? r->canvas() : nullptr;
    return canvas ? canvas->scaleFactor() : 1.f;
}

const UIText::Block& UIText::block() const {
    const float s = scale();
    const UIRect* r = rect();
    Key key;
    key.text = text_;
    std::erase(key.text, '\r');  // Windows line ends break like line feeds
    key.fontPath = fontPath_.empty() ? Font::defaultPath() : fontPath_;
    // A font size of 24 at scale 1.5 loads a 36 pixel font; a result below 1 is raised to 1.
    key.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize_ * s)));
    // Wrapping at zero pixels would mean "line feeds only"; keep at least one.
    key.wrapPixels = wrap_ && r ? std::max(1, static_cast<int>(std::floor(r->size().x * s))) : 0;
    key.align = horizontal_;
    if (block_.built && block_.key == key) return block_;

    // Marked as built before anything can fail, so an empty text or a missing font is cached like
    // any other result.
    block_ = Block{key, true, nullptr, Vec2(0.f)};
    if (key.text.empty()) return block_;
    if (fontFile_ != key.fontPath || fontPixels_ != key.pixelSize) {
        font_ = Font::load(key.fontPath, key.pixelSize);
        fontFile_ = key.fontPath;
        fontPixels_ = key.pixelSize;
    }
    if (!font_) return block_;
    block_.texture = font_->renderText(key.text, key.align, key.wrapPixels);
    // Back from pixels to canvas units: 300 pixels at scale 1.5 are 200 units.
    if (block_.texture) block_.size = Vec2(block_.texture->size()) / s;
    return block_;
}

Vec2 UIText::preferredSize() const { return block().size; }

void UIText::draw(RenderContext& context) {
    const UIRect* r = rect();
    const Color color = drawColor();
    if (!r || color.a <= 0.f) return;
    const Block& b = block();
    if (!b.texture) return;

    const Rect box = r->localRect();
    // The block hangs from the top edge: 80 units of text in a box 50 high start 30 below its
    // bottom.
    Vec2 at(box.x, box.y + box.height - b.size.y);  // top left
    if (horizontal_ == HorizontalAlign::Center) at.x = box.x + (box.width - b.size.x) * 0.5f;
    if (horizontal_ == HorizontalAlign::Right) at.x = box.x + box.width - b.size.x;
    if (vertical_ == VerticalAlign::Middle) at.y = box.y + (box.height - b.size.y) * 0.5f;
    if (vertical_ == VerticalAlign::Bottom) at.y = box.y;
    // Multiplied on the right, the offset is in local units and turns and scales with the element.
    const Mat4 world = glm::translate(transform().localToWorldMatrix(), Vec3(at, 0.f));
    const Rect region(0, 0, float(b.texture->width()), float(b.texture->height()));
    context.drawTexture(*b.texture, region, b.size, Vec2(0.f), world, color);
}

void UIText::describe(nlohmann::json& out) const {
    out["text"] = text_;
    out["fontSize"] = fontSize_;
}
