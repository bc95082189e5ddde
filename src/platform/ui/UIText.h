#pragma once
// UIText: UTF-8 text inside its rectangle, rasterised by the render module's Font. Line feeds
// break lines; with wrap on, lines also break at spaces to fit the rectangle's width (a word
// wider than that is cut between characters). The block of lines is aligned in the rectangle
// horizontally (the lines of a wrapped block line up the same way) and vertically; text that
// does not fit overflows the rectangle (enclosing masks still clip it).
//
// The text is rasterised at the screen's resolution (fontSize times the canvas's scale) in white
// and tinted with the graphic's colour when drawn, so colour changes and tweens rasterise
// nothing; a change of text, font, size, width, alignment or screen scale rasterises it again.
// A long text (a privacy policy) is rasterised in pieces of whole lines, each far below any
// renderer's largest texture, and only the pieces near the screen keep their pixels.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Font.h"
#include "platform/ui/UIGraphic.h"

class Texture;

class UIText : public UIGraphic {
public:
    using HorizontalAlign = Font::Align;
    enum class VerticalAlign { Top, Middle, Bottom };

    UIText() = default;
    explicit UIText(std::string text) : text_(std::move(text)) {}

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    /// Font size in canvas units (the font's pixel size on a canvas of scale 1).
    float fontSize() const { return fontSize_; }
    void setFontSize(float size) { fontSize_ = size; }
    /// A font file; empty uses the default font (DejaVu Sans).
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

    /// Size of the laid-out block in canvas units (zero for no text or no font): size a
    /// scrolling content to its text with it.
    Vec2 preferredSize() const;

    /// How the block is rasterised, top piece first: each piece's size in pixels and whether it
    /// holds its pixels now.
    struct PieceRaster {
        Vec2i pixels{0};
        bool resident = false;
    };
    std::vector<PieceRaster> rasterPieces() const;

    void draw(RenderContext& context) override;
    void describe(nlohmann::json& out) const override;

private:
    struct Key {
        std::string text, fontPath;
        int pixelSize = 0, wrapPixels = 0;
        HorizontalAlign align = HorizontalAlign::Left;
        bool operator==(const Key&) const = default;
    };
    /// Whole lines of the block, stacked from its top.
    struct Piece {
        std::string text;
        float top = 0;   // canvas units below the block's top
        Vec2 size{0.f};  // canvas units
        Vec2i pixels{0};
        std::shared_ptr<Texture> texture;  // null for no text, or while far off screen
    };
    struct Block {
        Key key;
        bool built = false;
        std::vector<Piece> pieces;
        Vec2 size{0.f};  // canvas units; zero for no text or no font
    };
    /// The laid-out block for the current settings and screen scale.
    const Block& block() const;
    float scale() const;
    /// Appends `text` (whole lines) as one piece, or as two halves when it is too tall.
    void addPiece(std::string text) const;
    /// The piece's pixels, rasterised again if they were let go.
    const std::shared_ptr<Texture>& raster(Piece& piece) const;

    std::string text_;
    std::string fontPath_;
    float fontSize_ = 24.f;
    HorizontalAlign horizontal_ = HorizontalAlign::Left;
    VerticalAlign vertical_ = VerticalAlign::Top;
    bool wrap_ = true;

    mutable Block block_;
    mutable std::shared_ptr<Font> font_;
    mutable std::string
        fontFile_;  // the file and size font_ was asked for (a failure is not retried)
    mutable int fontPixels_ = 0;
};
