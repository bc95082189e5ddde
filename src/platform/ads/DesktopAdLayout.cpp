/*
 * Pure geometry for the desktop ads: sizes in dp and the screen size go in, whole-pixel sizes and
 * positions come out, and nothing is kept between calls. Banners scale by the device scale alone,
 * while the close control uses the larger scale from pixelsPerDp. Its touch area is derived from
 * the drawn control, so the two move together.
 */
#include "platform/ads/DesktopAdLayout.h"

#include <algorithm>
#include <cmath>

namespace {
// Where a position puts the banner along each axis: 0 left/bottom, 0.5 centre, 1 right/top.
Vec2 anchorOf(BannerView::Position position) {
    using P = BannerView::Position;
    switch (position) {
        case P::Top:
            return {0.5f, 1.f};
        case P::Bottom:
            return {0.5f, 0.f};
        case P::TopLeft:
            return {0.f, 1.f};
        case P::TopRight:
            return {1.f, 1.f};
        case P::BottomLeft:
            return {0.f, 0.f};
        case P::BottomRight:
            return {1.f, 0.f};
        case P::Center:
            return {0.5f, 0.5f};
    }
    return {0.5f, 0.5f};
}
}  // namespace

DesktopAdLayout::Rect DesktopAdLayout::banner(AdSize size, BannerView::Position position,
                                              float deviceScale, Vec2i screen) {
    const float w = std::round(static_cast<float>(size.width) * deviceScale);
    const float h = std::round(static_cast<float>(size.height) * deviceScale);
    const Vec2 anchor = anchorOf(position);
    // The anchor shares out the free space: a 320 px wide banner on a 1080 px screen, centred,
    // starts at (1080 - 320) * 0.5 = 380.
    return {std::round((static_cast<float>(screen.x) - w) * anchor.x),
            std::round((static_cast<float>(screen.y) - h) * anchor.y), w, h};
}

float DesktopAdLayout::pixelsPerDp(Vec2i screen, float deviceScale) {
    // On a 1080x1920 screen this gives 1080 / 420, about 2.57, so at device scale 1 the close
    // control is 144 px with a 36 px margin.
    const float phone = static_cast<float>(std::min(screen.x, screen.y)) / kPhoneShortSideDp;
    return std::max(deviceScale, phone);
}

DesktopAdLayout::Rect DesktopAdLayout::closeControl(Vec2i screen, float deviceScale) {
    const float side = std::round(kCloseDp * pixelsPerDp(screen, deviceScale));
    const float margin = std::round(side / 4);
    return {static_cast<float>(screen.x) - side - margin,
            static_cast<float>(screen.y) - side - margin, side, side};
}

DesktopAdLayout::Rect DesktopAdLayout::closeTouchArea(Vec2i screen, float deviceScale) {
    const Rect control = closeControl(screen, deviceScale);
    // The gap above the control equals the one to its right, so growing by it on all sides reaches
    // both screen edges.
    const float margin = static_cast<float>(screen.y) - (control.y + control.height);
    return {control.x - margin, control.y - margin, control.width + 2 * margin,
            control.height + 2 * margin};
}
