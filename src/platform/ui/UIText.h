#pragma once
// UIText: UTF-8 text inside its rectangle. Line feeds break lines; with wrap on, words that
// pass the rectangle's width go to the next line (a word longer than the width is cut between
// characters). Lines are laid out with the font at fontSize canvas units, then aligned
// horizontally and as a block vertically; text that does not fit overflows the rectangle
// (enclosing masks still clip it). Drawn in white and tinted with the graphic's colour, so a
// colour change or tween costs no new rasterising.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UIFont.h"
#include "platform/ui/UIGraphic.h"

class Texture;

class UIText : public UIGraphic {
  public:
    enum class HorizontalAlign { Left, Center, Right };
    enum class VerticalAlign { Top, Middle, Bottom };

    UIText() = default;
    explicit UIText(std::string text) : text_(std::move(text)) {}

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    /// Font size in canvas units (the font's pixel size on a canvas of scale 1).
    float fontSize() const { return fontSize_; }
    void setFontSize(float size) { fontSize_ = size; }
    const std::string& fontPath() const { return fontPath_; }
    void setFontPath(std::string path) { fontPath_ = std::move(path); }
    HorizontalAlign horizontalAlign() const { return horizontal_; }
    VerticalAlign verticalAlign() const { return vertical_; }
    void setAlignment(HorizontalAlign h, VerticalAlign v) {
        horizontal_ = h;
        vertical_ = v;
    }
    bool wrap() const { return wrap_; }
    void setWrap(bool on) { wrap_ = on; }
    /// Multiplies the font's distance between lines.
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float s) { lineSpacing_ = s; }

    /// The lines as laid out in the rectangle's current width.
    std::vector<std::string> lines() const;
    /// Distance between consecutive baselines, in canvas units.
    float lineHeight() const;
    /// Height the laid-out lines take, in canvas units (to size a scrolling content to its text).
    float preferredHeight() const;

    void draw(RenderContext& context) override;
    void describe(nlohmann::json& out) const override;

  private:
    struct FontSlot {
        std::shared_ptr<UIFont> font;
        std::string path;
        int pixelSize = 0;
        bool tried = false;
    };
    struct DrawnLine {
        std::shared_ptr<Texture> texture;  // null for an empty line
        Vec2 size{0.f};                    // canvas units
    };
    struct DrawKey {
        std::string text, path;
        float fontSize = 0, width = 0, scale = 0;
        bool wrap = false;
        bool operator==(const DrawKey&) const = default;
    };

    /// The font at that pixel size, opened once per path and size (a failure is not retried).
    UIFont* font(FontSlot& slot, int pixelSize) const;
    /// The font for layout: fontSize rounded to whole pixels.
    UIFont* layoutFont() const;
    float measure(const UIFont& font, std::string_view s) const;
    void wrapParagraph(const UIFont& font, std::string_view paragraph, float width,
                       std::vector<std::string>& out) const;

    std::string text_;
    std::string fontPath_ = UIFont::kDefaultPath;
    float fontSize_ = 24.f;
    HorizontalAlign horizontal_ = HorizontalAlign::Left;
    VerticalAlign vertical_ = VerticalAlign::Top;
    bool wrap_ = true;
    float lineSpacing_ = 1.f;

    mutable FontSlot layoutSlot_;
    FontSlot drawSlot_;
    DrawKey drawn_;
    std::vector<DrawnLine> drawnLines_;
};
