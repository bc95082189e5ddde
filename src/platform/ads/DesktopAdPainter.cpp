/*
 * Draws one snapshot of the ad state with plain rectangles, a cross and text labels. paint works
 * from back to front: banners, then the full-screen ad, then the test suite, so a later layer
 * covers an earlier one. Colours and proportions are fixed here, while the banner and close
 * control rectangles come ready-made in the snapshot. All wording goes through text, which turns a
 * line into a texture and places it.
 */
#include "platform/ads/DesktopAdPainter.h"

#include "platform/render/RenderContext.h"
#include "platform/render/Texture.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace {
// The house colour is the one the game's requests ask for (extra "color_bg").
constexpr Color kHouse = Color::rgba8(0x9B, 0x30, 0xFF);
// The alpha values below 255 let a little of what lies behind show through.
constexpr Color kBackdrop = Color::rgba8(16, 10, 30, 240);
constexpr Color kControl = Color::rgba8(30, 30, 40, 230);
constexpr Color kSuiteBackdrop = Color::rgba8(24, 24, 28, 248);

Rect toRect(const DesktopAdLayout::Rect& r) { return {r.x, r.y, r.width, r.height}; }

int textSize(Vec2i screen, float share, int low, int high) {
    return std::clamp(static_cast<int>(std::lround(static_cast<float>(screen.y) * share)), low,
                      high);
}

// A cross of two bars corner to corner inside `r`, inset by a fifth of its side.
void drawCross(RenderContext& ctx, const Rect& r, const Color& color) {
    // For a square of 100 pixels the bars run from 20 to 80 on both axes and are 12 thick, 6 to
    // each side of their centre line.
    const float inset = r.width / 5, half = r.width * 0.06f;
    const Vec2 lo = r.min() + Vec2(inset), hi = r.max() - Vec2(inset);
    std::array<RenderVertex, 8> v;
    auto bar = [&](int at, Vec2 a, Vec2 b) {
        // The unit vector at right angles to the bar gives its thickness. The two ends must
        // differ, since a zero-length direction can't be normalised.
        const Vec2 n = glm::normalize(Vec2(-(b - a).y, (b - a).x)) * half;
        v[at] = {a + n, color, {}};
        v[at + 1] = {a - n, color, {}};
        v[at + 2] = {b - n, color, {}};
        v[at + 3] = {b + n, color, {}};
    };
    bar(0, lo, hi);
    bar(4, {lo.x, hi.y}, {hi.x, lo.y});
    // Two triangles for each bar, so the whole cross goes out in one draw call.
    const std::array<int, 12> indices{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    ctx.drawGeometry(v, indices, nullptr);
}
}  // namespace

void DesktopAdPainter::paint(const DesktopAdSdk::Screen& screen, Vec2i screenSize,
                             RenderContext& ctx) {
    for (const auto& banner : screen.banners) {
        const Rect r = toRect(banner);
        ctx.fillRect(r, kHouse);
        // The label takes 40 percent of the banner's height, so a banner 150 pixels high gets text
        // of size 60; 8 is the floor for tiny banners.
        text(ctx, "House ad", std::max(8, static_cast<int>(r.height * 0.4f)), r.center(),
             Align::Centre);
    }
    if (screen.fullScreen != DesktopAdSdk::Screen::FullScreen::None) {
        fullScreenAd(screen, screenSize, ctx);
    }
    if (screen.testSuite) testSuite(screen, screenSize, ctx);
}

void DesktopAdPainter::fullScreenAd(const DesktopAdSdk::Screen& screen, Vec2i screenSize,
                                    RenderContext& ctx) {
    const Rect whole = toRect(DesktopAdLayout::fullScreen(screenSize));
    ctx.fillRect(whole, kBackdrop);
    const Vec2 size = whole.size() * Vec2(0.7f, 0.6f);
    const Rect card(whole.center().x - size.x / 2, whole.center().y - size.y / 2, size.x, size.y);
    ctx.fillRect(card, kHouse);

    const bool video = screen.fullScreen == DesktopAdSdk::Screen::FullScreen::RewardedVideo;
    const int big = textSize(screenSize, 0.08f, 16, 64);
    const int small = textSize(screenSize, 0.04f, 12, 32);
    // The title is raised and the caption below lowered from the card's centre in proportion to
    // their own sizes, which keeps them apart. With sizes 64 and 32 each moves by 38.4 pixels.
    text(ctx, "House ad", big, card.center() + Vec2(0, big * 0.6f), Align::Centre);
    std::string caption = "Interstitial";
    if (video) {
        // Rounding up shows 1 while 0.2 seconds remain, so the earned text appears only once the
        // time has reached zero.
        const int seconds = static_cast<int>(std::ceil(screen.secondsToReward));
        caption = seconds > 0 ? "Rewarded video - reward in " + std::to_string(seconds) + " s"
                              : "Rewarded video - reward earned";
    }
    text(ctx, caption, small, card.center() - Vec2(0, small * 1.2f), Align::Centre);

    const Rect close = toRect(screen.closeControl);
    ctx.fillRect(close, kControl);
    drawCross(ctx, close, Color::white());
}

void DesktopAdPainter::testSuite(const DesktopAdSdk::Screen& screen, Vec2i screenSize,
                                 RenderContext& ctx) {
    ctx.fillRect(toRect(DesktopAdLayout::fullScreen(screenSize)), kSuiteBackdrop);
    const int title = textSize(screenSize, 0.06f, 14, 48);
    const int line = textSize(screenSize, 0.035f, 12, 28);
    const float margin = static_cast<float>(line);
    // y is the vertical middle of a line, matching the pivot used by text. The origin is at the
    // bottom, so going down the list means subtracting.
    float y = static_cast<float>(screenSize.y) - margin - title / 2.f;
    text(ctx, "Mediation test suite", title, {margin, y}, Align::Left);
    y -= title * 1.2f;
    for (const std::string& unit : screen.testSuiteLines) {
        y -= line * 1.5f;
        text(ctx, unit, line, {margin, y}, Align::Left);
    }
    text(ctx, "Tap anywhere to close", line, {margin, margin + line / 2.f}, Align::Left);
}

void DesktopAdPainter::text(RenderContext& ctx, const std::string& line, int pixelSize, Vec2 at,
                            Align align) {
    auto texture = text_.label(line, pixelSize);
    // Without a texture for the line, nothing is drawn.
    if (!texture) return;
    const Vec2 size(static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    // The pivot decides which point of the texture lands on `at`: its centre, or the middle of its
    // left edge.
    const Vec2 pivot = align == Align::Centre ? Vec2(0.5f) : Vec2(0.f, 0.5f);
    const Mat4 place = glm::translate(Mat4(1.f), Vec3(std::round(at.x), std::round(at.y), 0.f));
    ctx.drawTexture(*texture, Rect(0, 0, size.x, size.y), size, pivot, place, Color::white());
}
