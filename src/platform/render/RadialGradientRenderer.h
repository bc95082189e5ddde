#pragma once
// A rectangle filled with an elliptical gradient about its centre, centred on its object: a
// vignette or a glow drawn rather than stored. The ellipse's radii are `radius` of the
// rectangle's width and height. Its pictures are made for just the part of the rectangle on the
// view, pixel for pixel, leaving out a clear middle (a lens's see-through centre), and made again
// only when that part moves on the screen or changes size, so art that stays on the view (a
// lens's rim) makes them once; they go while the renderer is off (its screen is left). Upright
// only.
#include "platform/core/Math.h"
#include "platform/render/ColorStops.h"
#include "platform/render/Rect.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Renderer.h"

#include <memory>
#include <vector>

class Texture;

class RadialGradientRenderer : public Renderer {
public:
    /// Size in world units at scale 1.
    Vec2 size{1.f};
    /// Of the width and height, where offset 1 lies along each axis.
    float radius = 0.5f;
    /// Offset 0 is the centre, 1 the ellipse; past the last stop its colour goes on.
    std::vector<ColorStop> stops;

    RadialGradientRenderer();
    ~RadialGradientRenderer() override;

    /// The colour at a point of the rectangle, (0, 0) its top left corner and (1, 1) its bottom
    /// right.
    Color colorAt(Vec2 uv) const;

    void draw(RenderContext& context) override;
    Bounds bounds() const override;

protected:
    void onRendererDisable() override { pieces_.clear(); }

private:
    struct Piece {
        Rect at;  // in target pixels
        std::shared_ptr<Texture> picture;
    };
    void make(const RenderContext::Placement& at);

    std::vector<Piece> pieces_;
    Rect madeFor_, quadFor_;  // what the pieces were made for, in target pixels
};
