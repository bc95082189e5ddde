/*
 * Turns text into a texture lazily and draws it as one quad. Setters that affect the rasterised
 * image set dirty_, and rebuild() acts on it the next time the text is drawn or measured. Colour,
 * anchor and scale are applied at draw time, so they need no new texture.
 */
#include "platform/render/TextMesh.h"

#include "platform/render/RenderContext.h"
#include "platform/render/Texture.h"

#include <nlohmann/json.hpp>

// texture_ and dirty_ are left at their defaults, so the copy rasterises its own texture on first
// use.
TextMesh::TextMesh(const TextMesh& other)
    : Renderer(other),
      HasColor(other),
      text_(other.text_),
      fontSize_(other.fontSize_),
      characterSize_(other.characterSize_),
      pixelsPerUnit_(other.pixelsPerUnit_),
      anchor_(other.anchor_),
      alignment_(other.alignment_),
      fontPath_(other.fontPath_),
      color_(other.color_) {}

void TextMesh::setText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    dirty_ = true;
}

void TextMesh::setFontSize(int px) {
    if (px == fontSize_) return;
    fontSize_ = px;
    dirty_ = true;
}

void TextMesh::setAlignment(Font::Align a) {
    if (a == alignment_) return;
    alignment_ = a;
    dirty_ = true;
}

const std::string& TextMesh::fontFile() const {
    return fontPath_.empty() ? Font::defaultPath() : fontPath_;
}

void TextMesh::setFontPath(std::string path) {
    fontPath_ = std::move(path);
    dirty_ = true;
}

void TextMesh::rebuild() const {
    if (!dirty_) return;
    // Cleared before the work, so a font that fails to load is not tried again until a setter
    // marks the text dirty.
    dirty_ = false;
    texture_.reset();
    if (text_.empty()) return;
    auto font = Font::load(fontFile(), fontSize_);
    if (font) texture_ = font->renderText(text_, alignment_);
}

Vec2 TextMesh::size() const {
    rebuild();
    if (!texture_) return Vec2(0.f);
    // A 200x50 pixel texture at 100 pixels per unit and character size 1 measures 2 by 0.5 units.
    return Vec2(texture_->size()) * (characterSize_ / pixelsPerUnit_);
}

Vec2 TextMesh::pivot() const {
    // Relies on the order of Anchor, three columns per row from the top: UpperRight is 2 and gives
    // (1, 1), MiddleCenter is 4 and gives (0.5, 0.5), LowerLeft is 6 and gives (0, 0).
    const int i = static_cast<int>(anchor_);
    return {0.5f * float(i % 3), 1.f - 0.5f * float(i / 3)};
}

void TextMesh::draw(RenderContext& context) {
    rebuild();
    if (!texture_) return;
    const Rect whole(0, 0, float(texture_->width()), float(texture_->height()));
    context.drawTexture(*texture_, whole, size(), pivot(), transform().localToWorldMatrix(),
                        color_);
}

Bounds TextMesh::bounds() const {
    const Vec2 s = size();
    if (s == Vec2(0.f)) return Renderer::bounds();
    const Vec2 lo = -pivot() * s;
    const Mat4 m = transform().localToWorldMatrix();
    Bounds b{Vec3(m * Vec4(lo, 0.f, 1.f)), Vec3(0.f)};
    for (const Vec2 c : {Vec2(lo.x + s.x, lo.y), lo + s, Vec2(lo.x, lo.y + s.y)}) {
        b.encapsulate(Vec3(m * Vec4(c, 0.f, 1.f)));
    }
    return b;
}

void TextMesh::describe(nlohmann::json& out) const {
    Renderer::describe(out);
    out["text"] = text_;
}
