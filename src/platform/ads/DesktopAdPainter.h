#pragma once
// Draws the desktop house ads that DesktopAdSdk::Screen lists, in a screen pass (pixels,
// bottom-left origin): banners, the full-screen ad with its close control, the test suite.
// Main thread, render phase.
#include "platform/ads/DesktopAdSdk.h"
#include "platform/ads/DesktopAdText.h"

class RenderContext;

class DesktopAdPainter {
public:
    void paint(const DesktopAdSdk::Screen& screen, Vec2i screenSize, RenderContext& ctx);

private:
    enum class Align { Left, Centre };
    void text(RenderContext& ctx, const std::string& line, int pixelSize, Vec2 at, Align align);
    void fullScreenAd(const DesktopAdSdk::Screen& screen, Vec2i screenSize, RenderContext& ctx);
    void testSuite(const DesktopAdSdk::Screen& screen, Vec2i screenSize, RenderContext& ctx);

    DesktopAdText text_;
};
