#pragma once
// A picture that lines are painted into once, so a frame copies the picture instead of drawing
// every line again. It covers a world rectangle at the screen's own pixels and on its pixel grid,
// and paints with the software rasteriser offscreen frames are drawn with: a line painted here
// has the pixels it had on screen, and reading the picture reads what a capture of the rectangle
// would. Fit it again whenever the camera or the rectangle may have changed; a fit that changes
// anything starts a blank picture, which the owner paints again. Main thread only.
#include "platform/core/Math.h"
#include "platform/render/Color32.h"

#include <cstddef>
#include <memory>

class Camera;
class LineRenderer;
class RenderContext;
class RenderTarget;
class Texture;

class CanvasTexture {
public:
    CanvasTexture();
    ~CanvasTexture();
    CanvasTexture(const CanvasTexture&) = delete;
    CanvasTexture& operator=(const CanvasTexture&) = delete;

    /// Covers the world rectangle [min, max] as `camera` shows it: the screen pixels from the
    /// floor of min's screen point, as many as the rectangle spans (truncated). True when the
    /// picture was made anew, blank in `paper`; false when nothing changed (or nothing can be
    /// shown: the rectangle is less than a pixel).
    bool fit(const Camera& camera, Vec2 min, Vec2 max, Color32 paper);
    bool isFitted() const { return target_ != nullptr; }
    /// Paints points [first, end) of a line; nothing before the first fit.
    void paint(const LineRenderer& line, std::size_t first, std::size_t end);
    /// Back to blank paper.
    void clear();

    /// Draws the picture where it lies (a world pass).
    void draw(RenderContext& context) const;
    /// The picture (RGB24, opaque), null before the first fit.
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    /// The world rectangle the picture covers (its pixels' outer edges).
    Vec2 worldMin() const { return worldMin_; }
    Vec2 worldMax() const { return worldMax_; }

private:
    /// What the fit depends on: where the camera puts the world's origin and axes, in pixels.
    struct Mapping {
        Vec2 origin, x, y;
        bool operator==(const Mapping&) const = default;
    };
    void changed();

    std::shared_ptr<Texture> texture_;
    std::unique_ptr<RenderTarget> target_;
    Color32 paper_;
    Mapping mapping_{};
    Vec2i pixelOrigin_{0, 0};  // screen pixels, bottom-left origin
    Vec2i size_{0, 0};
    Mat4 worldToPixels_{1.f};  // world to the picture's pixels, bottom-left origin
    Vec2 worldMin_{0.f}, worldMax_{0.f};
    Vec2 pixelRight_{0.f}, pixelUp_{0.f};  // one screen pixel, in world units
};
