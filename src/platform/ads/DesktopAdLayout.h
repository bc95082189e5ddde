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
    /// The close control of a full-screen ad: a square in the top right corner, a tenth of the
    /// shorter screen side but at least 48 px, a quarter of its side away from the edges.
    static Rect closeControl(Vec2i screen);
    static Rect fullScreen(Vec2i screen) {
        return {0, 0, static_cast<float>(screen.x), static_cast<float>(screen.y)};
    }
};
