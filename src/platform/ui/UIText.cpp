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

namespace {
/// Lines are first grouped up to this many bytes (a single longer line is a group of its own),
/// then a group taller than kPiecePixels is halved at a line feed until it fits: far below the
/// 4096 pixels some phones' GPUs take, and TTF never wraps more than a group at once.
constexpr std::size_t kPieceBytes = 1024;
constexpr int kPiecePixels = 2048;

// TTF counts a leading line feed as a blank line but drops a trailing one, so a cut between
// pieces goes before blank lines, never after them.
std::vector<std::string> pieces(const std::string& text) {
    std::vector<std::string> out(1);
    std::size_t from = 0;
    for (;;) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        const std::string_view line(text.data() + from, end - from);
        std::string& group = out.back();
        const bool hasText = group.find_first_not_of('\n') != std::string::npos;
        if (!line.empty() && hasText && group.size() + 1 + line.size() > kPieceBytes) {
            std::size_t blanks = 0;
            while (blanks < group.size() && group[group.size() - 1 - blanks] == '\n') ++blanks;
            std::string next(blanks, '\n');  // the blank lines lead the next piece
            group.resize(group.size() - blanks);
            out.push_back(std::move(next));
        } else if (from > 0) {
            group += '\n';
        }
        out.back() += line;
        if (end == text.size()) break;
        from = end + 1;
    }
    return out;
}

/// Where to halve a piece: a line feed near the middle that ends a line with text (the first of
/// a run of line feeds), or npos.
std::size_t halfway(const std::string& text) {
    std::size_t cut = text.rfind('\n', text.size() / 2);
    if (cut == std::string::npos) cut = text.find('\n', text.size() / 2);
    while (cut != std::string::npos && cut > 0 && text[cut - 1] == '\n') --cut;
    return cut;
}
}  // namespace

const UIText::Block& UIText::block() const {
    const float s = scale();
    const UIRect* r = rect();
    Key key;
    key.text = text_;
    std::erase(key.text, '\r');  // Windows line ends break like line feeds
    key.fontPath = fontPath_.empty() ? Font::defaultPath() : fontPath_;
    key.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize_ * s)));
    // Wrapping at zero pixels would mean "line feeds only"; keep at least one.
    key.wrapPixels = wrap_ && r ? std::max(1, static_cast<int>(std::floor(r->size().x * s))) : 0;
    key.align = horizontal_;
    if (block_.built && block_.key == key) return block_;

    block_ = Block{key, true, {}, Vec2(0.f)};
    if (key.text.empty()) return block_;
    if (fontFile_ != key.fontPath || fontPixels_ != key.pixelSize) {
        font_ = Font::load(key.fontPath, key.pixelSize);
        fontFile_ = key.fontPath;
        fontPixels_ = key.pixelSize;
    }
    if (!font_) return block_;
    for (std::string& text : pieces(key.text)) addPiece(std::move(text));
    float top = 0;
    for (Piece& piece : block_.pieces) {
        piece.size = Vec2(piece.pixels) / s;
        piece.top = top;
        top += piece.size.y;
        block_.size.x = std::max(block_.size.x, piece.size.x);
        // Measured; drawing brings back the pixels of what comes near the screen.
        if (block_.pieces.size() > 1) piece.texture.reset();
    }
    block_.size.y = top;
    return block_;
}

void UIText::addPiece(std::string text) const {
    Piece piece{std::move(text), 0, Vec2(0.f), Vec2i(0), nullptr};
    if (piece.text.empty()) {
        piece.pixels.y = font_->lineHeight();  // a blank line between groups
        block_.pieces.push_back(std::move(piece));
        return;
    }
    piece.texture = font_->renderText(piece.text, block_.key.align, block_.key.wrapPixels);
    if (piece.texture) piece.pixels = piece.texture->size();
    const std::size_t cut = halfway(piece.text);
    if (piece.pixels.y <= kPiecePixels || cut == std::string::npos) {
        block_.pieces.push_back(std::move(piece));
        return;
    }
    addPiece(piece.text.substr(0, cut));
    addPiece(piece.text.substr(cut + 1));
}

const std::shared_ptr<Texture>& UIText::raster(Piece& piece) const {
    if (!piece.texture && !piece.text.empty() && font_)
        piece.texture = font_->renderText(piece.text, block_.key.align, block_.key.wrapPixels);
    return piece.texture;
}

Vec2 UIText::preferredSize() const { return block().size; }

std::vector<UIText::PieceRaster> UIText::rasterPieces() const {
    std::vector<PieceRaster> out;
    for (const Piece& piece : block().pieces)
        out.push_back({piece.pixels, piece.texture != nullptr});
    return out;
}

void UIText::draw(RenderContext& context) {
    const UIRect* r = rect();
    const Color color = drawColor();
    if (!r || color.a <= 0.f) return;
    const Block& b = block();
    if (b.pieces.empty() || b.size == Vec2(0.f)) return;

    const Rect box = r->localRect();
    Vec2 at(box.x, box.y + box.height - b.size.y);  // bottom left of the block
    if (horizontal_ == HorizontalAlign::Center) at.x = box.x + (box.width - b.size.x) * 0.5f;
    if (horizontal_ == HorizontalAlign::Right) at.x = box.x + box.width - b.size.x;
    if (vertical_ == VerticalAlign::Middle) at.y = box.y + (box.height - b.size.y) * 0.5f;
    if (vertical_ == VerticalAlign::Bottom) at.y = box.y;
    const Mat4 toScreen = transform().localToWorldMatrix();
    // Pieces further than a screen from it let their pixels go; they come back when scrolled in.
    const float screenHeight = float(context.screenSize().y);
    for (Piece& piece : block_.pieces) {
        Vec2 corner(at.x, at.y + b.size.y - piece.top - piece.size.y);
        if (horizontal_ == HorizontalAlign::Center) corner.x += (b.size.x - piece.size.x) * 0.5f;
        if (horizontal_ == HorizontalAlign::Right) corner.x += b.size.x - piece.size.x;
        if (b.pieces.size() > 1) {
            const float low = (toScreen * Vec4(corner, 0.f, 1.f)).y;
            const float high = (toScreen * Vec4(corner.x, corner.y + piece.size.y, 0.f, 1.f)).y;
            if (std::max(low, high) < -screenHeight || std::min(low, high) > 2 * screenHeight) {
                piece.texture.reset();
                continue;
            }
        }
        const std::shared_ptr<Texture>& texture = raster(piece);
        if (!texture) continue;
        const Mat4 world = glm::translate(toScreen, Vec3(corner, 0.f));
        const Rect region(0, 0, float(texture->width()), float(texture->height()));
        context.drawTexture(*texture, region, piece.size, Vec2(0.f), world, color);
    }
}

void UIText::describe(nlohmann::json& out) const {
    out["text"] = text_;
    out["fontSize"] = fontSize_;
}
