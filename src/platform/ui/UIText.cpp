#include "platform/ui/UIText.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/render/RenderContext.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"

namespace {
bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

/// Byte length of the longest prefix of `word` (at least one character) that fits `width`.
template <class Measure>
std::size_t fittingPrefix(std::string_view word, float width, Measure&& measure) {
    std::size_t best = 0;
    for (std::size_t i = 1; i <= word.size(); ++i) {
        if (i < word.size() && isContinuationByte(word[i])) continue;
        if (best > 0 && measure(word.substr(0, i)) > width) break;
        best = i;
    }
    return best;
}
}  // namespace

UIFont* UIText::font(FontSlot& slot, int pixelSize) const {
    if (slot.tried && slot.pixelSize == pixelSize && slot.path == fontPath_) return slot.font.get();
    slot.font = UIFont::get(fontPath_, pixelSize);
    slot.path = fontPath_;
    slot.pixelSize = pixelSize;
    slot.tried = true;
    return slot.font.get();
}

UIFont* UIText::layoutFont() const {
    return font(layoutSlot_, std::max(1, static_cast<int>(std::lround(fontSize_))));
}

float UIText::measure(const UIFont& f, std::string_view s) const {
    return static_cast<float>(f.width(s)) * fontSize_ / static_cast<float>(f.pixelSize());
}

float UIText::lineHeight() const {
    const UIFont* f = layoutFont();
    const float skip =
        f ? static_cast<float>(f->lineSkip()) * fontSize_ / f->pixelSize() : fontSize_;
    return skip * lineSpacing_;
}

std::vector<std::string> UIText::lines() const {
    std::vector<std::string> out;
    const UIFont* f = layoutFont();
    const UIRect* r = rect();
    const bool wrapping = wrap_ && f && r;
    const float width = wrapping ? r->size().x : std::numeric_limits<float>::infinity();
    std::string_view rest = text_;
    while (true) {
        const std::size_t feed = rest.find('\n');
        std::string_view paragraph = rest.substr(0, feed);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        if (wrapping) {
            wrapParagraph(*f, paragraph, width, out);
        } else {
            out.emplace_back(paragraph);
        }
        if (feed == std::string_view::npos) break;
        rest.remove_prefix(feed + 1);
    }
    return out;
}

void UIText::wrapParagraph(const UIFont& f, std::string_view paragraph, float width,
                           std::vector<std::string>& out) const {
    auto fits = [&](std::string_view s) { return measure(f, s) <= width; };
    auto measured = [&](std::string_view s) { return measure(f, s); };
    std::string line;
    std::string_view rest = paragraph;
    while (true) {
        const std::size_t space = rest.find(' ');
        std::string_view word = rest.substr(0, space);
        const std::string candidate =
            line.empty() ? std::string(word) : line + ' ' + std::string(word);
        if (fits(candidate)) {
            line = candidate;
        } else {
            if (!line.empty()) out.push_back(std::move(line));
            line.clear();
            while (!fits(word)) {
                const std::size_t cut = fittingPrefix(word, width, measured);
                if (cut >= word.size()) break;  // one character wider than the box: keep it
                out.emplace_back(word.substr(0, cut));
                word.remove_prefix(cut);
            }
            line = std::string(word);
        }
        if (space == std::string_view::npos) break;
        rest.remove_prefix(space + 1);
    }
    out.push_back(std::move(line));
}

float UIText::preferredHeight() const {
    return static_cast<float>(lines().size()) * lineHeight();
}

void UIText::draw(RenderContext& context) {
    const UIRect* r = rect();
    const Color color = drawColor();
    if (!r || text_.empty() || color.a <= 0.f) return;
    const Canvas* canvas = r->canvas();
    const float scale = canvas ? canvas->scaleFactor() : 1.f;
    const Rect box = r->localRect();

    // Rasterise at the screen's resolution; rebuild only when what the pixels show changed.
    const DrawKey key{text_, fontPath_, fontSize_, wrap_ ? box.width : 0.f, scale, wrap_};
    if (!(key == drawn_)) {
        drawn_ = key;
        drawnLines_.clear();
        UIFont* f = font(drawSlot_, std::max(1, static_cast<int>(std::lround(fontSize_ * scale))));
        for (const std::string& line : lines()) {
            DrawnLine drawn;
            if (f) drawn.texture = f->rasterize(line);
            if (drawn.texture) drawn.size = Vec2(drawn.texture->size()) / scale;
            drawnLines_.push_back(std::move(drawn));
        }
    }

    const float advance = lineHeight();
    const float block = advance * static_cast<float>(drawnLines_.size());
    float top = box.y + box.height;
    if (vertical_ == VerticalAlign::Middle) top = box.y + (box.height + block) * 0.5f;
    if (vertical_ == VerticalAlign::Bottom) top = box.y + block;
    const Mat4 world = transform().localToWorldMatrix();
    for (const DrawnLine& line : drawnLines_) {
        if (line.texture) {
            float x = box.x;
            if (horizontal_ == HorizontalAlign::Center)
                x = box.x + (box.width - line.size.x) * 0.5f;
            if (horizontal_ == HorizontalAlign::Right) x = box.x + box.width - line.size.x;
            const Mat4 at = glm::translate(world, Vec3(x, top, 0.f));
            const Rect region(0, 0, float(line.texture->width()), float(line.texture->height()));
            context.drawTexture(*line.texture, region, line.size, Vec2(0.f, 1.f), at, color);
        }
        top -= advance;
    }
}

void UIText::describe(nlohmann::json& out) const {
    out["text"] = text_;
    out["fontSize"] = fontSize_;
}
