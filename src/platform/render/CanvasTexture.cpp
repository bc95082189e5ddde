/*
 * Keeps an offscreen picture aligned with the screen's pixel grid. fit() derives two opposite
 * mappings from the camera: worldToPixels_ for paint(), and the world corner and pixel vectors
 * that draw() uses to put the picture back. Painting and clearing both end in changed(), which
 * presents the target and marks the texture.
 */
#include "platform/render/CanvasTexture.h"

#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Rect.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Texture.h"

#include <cmath>

CanvasTexture::CanvasTexture() = default;
CanvasTexture::~CanvasTexture() = default;

bool CanvasTexture::fit(const Camera& camera, Vec2 min, Vec2 max, Color32 paper) {
    const auto screen = [&](Vec2 w) { return Vec2(camera.worldToScreen(Vec3(w, 0.f))); };
    const Vec2 o = screen(Vec2(0.f));
    // The axes are differences of two screen points, which captures the camera's scale and
    // rotation without its position.
    const Mapping mapping{o, screen(Vec2(1.f, 0.f)) - o, screen(Vec2(0.f, 1.f)) - o};
    const Vec2 lo = screen(min), span = screen(max) - lo;
    // With lo.x at 10.7 and a span of 100.9, the picture starts at pixel 10 and is 100 wide.
    const Vec2i origin(int(std::floor(lo.x)), int(std::floor(lo.y)));
    const Vec2i size(int(span.x), int(span.y));
    // Leaves any earlier picture and mapping as they were.
    if (size.x < 1 || size.y < 1) return false;
    if (target_ && mapping == mapping_ && origin == pixelOrigin_ && size == size_ &&
        paper == paper_)
        return false;

    mapping_ = mapping;
    pixelOrigin_ = origin;
    size_ = size;
    paper_ = paper;
    // The old target goes before the texture it was created on is replaced.
    target_.reset();
    texture_ = Texture::create(size.x, size.y, Texture::Format::RGB24);
    target_ = RenderTarget::createOn(*texture_);
    // Painting maps world points as the screen does, less the picture's whole-pixel origin, so
    // lines land on the same pixels.
    worldToPixels_ = Mat4(1.f);
    worldToPixels_[0] = Vec4(mapping.x, 0.f, 0.f);
    worldToPixels_[1] = Vec4(mapping.y, 0.f, 0.f);
    // With the world origin at pixel (400, 300) and the picture's at (380, 290), world zero lands
    // at (20, 10).
    worldToPixels_[3] = Vec4(o - Vec2(origin), 0.f, 1.f);
    const auto world = [&](Vec2i px) { return Vec2(camera.screenToWorld(Vec3(Vec2(px), 0.f))); };
    // Taken from whole pixels, so these corners can differ slightly from the min and max asked
    // for.
    worldMin_ = world(origin);
    worldMax_ = world(origin + size);
    pixelRight_ = world(origin + Vec2i(1, 0)) - worldMin_;
    pixelUp_ = world(origin + Vec2i(0, 1)) - worldMin_;
    clear();
    return true;
}

void CanvasTexture::paint(const LineRenderer& line, std::size_t first, std::size_t end) {
    if (!target_) return;
    RenderContext pass(*target_, size_);
    line.drawRange(pass, first, end, worldToPixels_);
    changed();
}

void CanvasTexture::clear() {
    if (!target_) return;
    target_->clear(paper_);
    changed();
}

// Callers check target_ first.
void CanvasTexture::changed() {
    target_->present();
    texture_->markChanged();
}

void CanvasTexture::draw(RenderContext& context) const {
    if (!texture_) return;
    // A frame whose units are the screen's pixels, so the copy lands on whole pixels.
    Mat4 frame(1.f);
    frame[0] = Vec4(pixelRight_, 0.f, 0.f);
    frame[1] = Vec4(pixelUp_, 0.f, 0.f);
    frame[3] = Vec4(worldMin_, 0.f, 1.f);
    context.drawTexture(*texture_, Rect(0, 0, float(size_.x), float(size_.y)), Vec2(size_),
                        Vec2(0.f), frame, Color::white());
}
