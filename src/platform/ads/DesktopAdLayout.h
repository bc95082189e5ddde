#pragma once
// Where the desktop house ads sit on screen, in screen pixels with the origin at the bottom left.
#include "platform/ads/BannerView.h"
#include "platform/core/Math.h"

class DesktopAdLayout {
public:
    struct Rect {
        float x = 0, y = 0, width = 0, height = 0;
        /// Edges included.
        bool contains(Vec2 p) const {
            return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
        }
        bool operator==(const Rect&) const = default;
    };

    /// The banner's size in dp times the scale, placed flush with the screen edges its
    /// position names (centred on the others).
    static Rect banner(AdSize size, BannerView::Position position, float deviceScale, Vec2i screen);
    /// Screen pixels per dp: the device's scale, but never fewer than a phone of this screen's
    /// size has (its shorter side is about kPhoneShortSideDp), so a control sized in dp is a
    /// thumb's size on the phone whatever scale the desktop reports.
    static float pixelsPerDp(Vec2i screen, float deviceScale);
    static constexpr float kPhoneShortSideDp = 420;
    /// The close control of a full-screen ad, as drawn: a kCloseDp square in the top right
    /// corner, a quarter of its side away from the edges.
    static Rect closeControl(Vec2i screen, float deviceScale);
    /// Where a tap closes the ad: the control and the margin around it, to the screen's edges.
    static Rect closeTouchArea(Vec2i screen, float deviceScale);
    static constexpr float kCloseDp = 56;
    static Rect fullScreen(Vec2i screen) {
        return {0, 0, static_cast<float>(screen.x), static_cast<float>(screen.y)};
    }
};
