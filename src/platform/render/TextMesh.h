#pragma once
// Text in the world: rasterised with SDL2_ttf at fontSize pixels and drawn like a sprite of
// pixelsPerUnit (times characterSize) at its object's transform. The anchor says which point of
// the text block sits at the object's position; alignment lines up the lines of a block.
#include "platform/core/Math.h"
#include "platform/render/Font.h"
#include "platform/render/Renderer.h"

#include <memory>
#include <string>

class Texture;

class TextMesh : public Renderer, public HasColor {
public:
    enum class Anchor {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    TextMesh() = default;
    TextMesh(const TextMesh& other);

    const std::string& text() const { return text_; }
    void setText(std::string t);
    int fontSize() const { return fontSize_; }
    void setFontSize(int px);
    float characterSize() const { return characterSize_; }
    void setCharacterSize(float s) { characterSize_ = s; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    void setPixelsPerUnit(float ppu) { pixelsPerUnit_ = ppu > 0 ? ppu : 100.f; }
    Anchor anchor() const { return anchor_; }
    void setAnchor(Anchor a) { anchor_ = a; }
    Font::Align alignment() const { return alignment_; }
    void setAlignment(Font::Align a);
    /// A font file; empty uses the default font.
    void setFontPath(std::string path);
    /// The file the text is drawn with: its own font, else the default one.
    const std::string& fontFile() const;
    Color color() const override { return color_; }
    void setColor(const Color& c) override { color_ = c; }

    /// Size of the text block in world units at scale 1.
    Vec2 size() const;

    void draw(RenderContext& context) override;
    Bounds bounds() const override;
    void describe(nlohmann::json& out) const override;

private:
    void rebuild() const;
    Vec2 pivot() const;

    std::string text_;
    int fontSize_ = 32;
    float characterSize_ = 1;
    float pixelsPerUnit_ = 100;
    Anchor anchor_ = Anchor::MiddleCenter;
    Font::Align alignment_ = Font::Align::Center;
    std::string fontPath_;
    Color color_;
    mutable std::shared_ptr<Texture> texture_;  // null when empty or not built yet
    mutable bool dirty_ = true;
};
