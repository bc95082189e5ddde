#pragma once
// A rectangle filled with a vertical gradient, centred on its object: large flat art drawn
// rather than stored. Its picture is one column of pixels as tall as the rectangle is on screen,
// remade only when that height changes, and only the part on the view is drawn, stretched
// across. Upright only (no turn of the object or the camera).
#include "platform/core/Math.h"
#include "platform/render/ColorStops.h"
#include "platform/render/Renderer.h"

#include <memory>
#include <vector>

class Texture;

class GradientRenderer : public Renderer {
public:
    /// Offset 0 is the top edge, 1 the bottom one.
    using Stop = ColorStop;
    /// Size in world units at scale 1.
    Vec2 size{1.f};
    /// In ascending offset; colours between two stops mix evenly, in the colours' own values.
    std::vector<Stop> stops;

    GradientRenderer();
    ~GradientRenderer() override;

    /// The colour `t` of the way down (0..1).
    Color colorAt(float t) const { return ::colorAt(stops, t); }

    void draw(RenderContext& context) override;
    Bounds bounds() const override;

private:
    std::shared_ptr<Texture> column_;
};
