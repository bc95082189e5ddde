#pragma once
// The sheet of paper on the table: an outline and a shadow around white paper, and the paper is
// the picture the finished strokes are painted into, so a frame draws the paper and no stroke
// that is over. The controller fits it to the drawing area's capture rectangle (the paper is
// exactly that rectangle) and paints its lines into it.
#include "platform/render/CanvasTexture.h"
#include "platform/render/Renderer.h"

class Camera;

class DrawingSheet : public Renderer {
public:
    /// Fits the paper to [min, max] (world) as `camera` shows it. True when the picture was made
    /// anew: blank, waiting for its lines again.
    bool fit(const Camera& camera, Vec2 min, Vec2 max);
    CanvasTexture& picture() { return picture_; }
    const CanvasTexture& picture() const { return picture_; }

    void draw(RenderContext& context) override;
    /// The paper with its outline (the shadow falls outside).
    Bounds bounds() const override;

private:
    CanvasTexture picture_;
};
