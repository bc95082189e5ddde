#pragma once
// What a renderer can do while drawing: textured quads and triangle geometry, placed in world
// units through the camera of the pass, plus conversions between world and screen points.
// A context is valid only inside the draw call that receives it (main thread, render phase).
// Screen points are pixels with the origin at the bottom left.
//
// The same type serves screen-space passes (UI, overlay): there "world" is screen pixels,
// bottom-left origin, and camera() is null.
#include "platform/core/Math.h"
#include "platform/render/Rect.h"

#include <cstdint>
#include <memory>
#include <span>

class Camera;
class Texture;
class Sprite;
class RenderTarget;

/// One vertex of drawGeometry: position in the units of the pass (world, or screen pixels in a
/// screen pass), colour multiplied with the texture, uv in 0..1 with v = 0 at the bottom.
struct RenderVertex {
    Vec2 position{0.f};
    Color color;
    Vec2 uv{0.f};
};

class RenderContext {
public:
    /// A world pass through `camera` (viewport and orthographic size from it).
    RenderContext(RenderTarget& target, const Camera& camera, Vec2i screenSize);
    /// A screen pass: units are screen pixels, bottom-left origin.
    RenderContext(RenderTarget& target, Vec2i screenSize);

    const Camera* camera() const { return camera_; }
    Vec2i screenSize() const { return screenSize_; }
    /// Pixels per unit of the pass (vertical scale of world units on screen).
    float pixelsPerUnit() const { return scale_; }

    Vec3 worldToScreen(const Vec3& world) const;
    Vec3 screenToWorld(const Vec3& screen) const;

    /// A sprite whose local frame is `world` (an object's localToWorldMatrix): the sprite's
    /// pivot sits at the origin of that frame; flips mirror about the pivot.
    void drawSprite(const Sprite& sprite, const Mat4& world, const Color& color, bool flipX = false,
                    bool flipY = false);
    /// A region of a texture (pixels, bottom-left origin) as a quad of `size` units whose
    /// `pivot` (0..1 of the quad, bottom-left = 0,0) sits at the origin of `world`.
    void drawTexture(Texture& texture, const Rect& region, Vec2 size, Vec2 pivot, const Mat4& world,
                     const Color& color, bool flipX = false, bool flipY = false);
    /// Where an upright quad of `size` units centred on the origin of `world` lies on the
    /// target, in target pixels with the origin at the top left: `quad` all of it, `shown` the
    /// whole pixels of it on the viewport (empty when there are none).
    struct Placement {
        Rect quad, shown;
    };
    Placement placeUpright(Vec2 size, const Mat4& world) const;
    /// A texture of the size of `shown` (from placeUpright) copied onto it one to one, blended
    /// unless opaque.
    void drawPixels(Texture& texture, const Rect& shown);
    /// A texture one pixel wide as an upright quad of `size` units centred on the origin of
    /// `world`, its rows one to one with the quad's rows on screen (as many rows as the quad is
    /// tall there) and each stretched across: only the part on the viewport is copied. Upright
    /// quads only.
    void drawColumn(Texture& column, Vec2 size, const Mat4& world);
    /// Triangles: three indices per triangle into `vertices`; texture may be null (plain colour).
    /// Positions are multiplied by `world` first.
    void drawGeometry(std::span<const RenderVertex> vertices, std::span<const int> indices,
                      Texture* texture, const Mat4& world = Mat4(1.f));
    /// A plain coloured rectangle in the units of the pass.
    void fillRect(const Rect& rect, const Color& color);

    /// Draw calls issued through this context (tests and benchmarks read it).
    std::uint32_t drawCalls() const { return drawCalls_; }
    RenderTarget& target() { return *target_; }

private:
    struct Affine {  // p' = a * x + b * y + c, in target pixels (SDL: top-left origin, y down)
        Vec2 a, b, c;
        Vec2 apply(Vec2 p) const { return a * p.x + b * p.y + c; }
    };
    Affine toPixels(const Mat4& world) const;
    void copyQuad(Texture& texture, const Rect& region, Vec2 size, Vec2 pivot, const Affine& m,
                  const Color& color);

    RenderTarget* target_;
    const Camera* camera_ = nullptr;
    Vec2i screenSize_;
    Affine view_{};  // pass units -> target pixels
    Rect clip_;      // what the pass draws on, in target pixels (top-left origin)
    float scale_ = 1;
    std::uint32_t drawCalls_ = 0;
};
