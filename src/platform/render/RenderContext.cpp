#include "platform/render/RenderContext.h"

#include "platform/render/Camera.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr float kPi = 3.14159265358979f;

SDL_Color toSdl(const Color& c) { return {c.r8(), c.g8(), c.b8(), c.a8()}; }

std::vector<SDL_Vertex>& vertexScratch() {
    static std::vector<SDL_Vertex> v;  // main thread only, reused to keep frames allocation-free
    return v;
}
}  // namespace

RenderContext::RenderContext(RenderTarget& target, const Camera& camera, Vec2i screenSize)
    : target_(&target), camera_(&camera), screenSize_(screenSize) {
    // world -> camera local (position and z rotation only) -> viewport pixels -> SDL pixels.
    const Rect px = camera.pixelRect();
    scale_ = px.height / (2.f * std::max(camera.orthographicSize(), 1e-6f));
    const Vec3 eye = camera.transform().position();
    const Vec3 right = camera.transform().right();
    const float angle = std::atan2(right.y, right.x);
    const float cs = std::cos(angle), sn = std::sin(angle);
    // camera local = R^-1 (p - eye): x' = cs*x + sn*y, y' = -sn*x + cs*y
    // Images of unit world x and y in camera-local units are (cs, -sn) and (sn, cs); pixels
    // scale them and SDL's rows run downwards.
    Affine m;
    m.a = Vec2(cs, sn) * scale_;
    m.b = Vec2(sn, -cs) * scale_;
    const Vec2 centre = px.center();
    m.c = Vec2(centre.x, float(screenSize.y) - centre.y) - (m.a * eye.x + m.b * eye.y);
    view_ = m;
    clip_ = Rect(px.x, float(screenSize.y) - px.y - px.height, px.width, px.height);
}

RenderContext::RenderContext(RenderTarget& target, Vec2i screenSize)
    : target_(&target), screenSize_(screenSize) {
    view_ = {Vec2(1, 0), Vec2(0, -1), Vec2(0, float(screenSize.y))};
    clip_ = Rect(0, 0, float(screenSize.x), float(screenSize.y));
}

Vec3 RenderContext::worldToScreen(const Vec3& world) const {
    if (camera_) return camera_->worldToScreen(world);
    return world;
}

Vec3 RenderContext::screenToWorld(const Vec3& screen) const {
    if (camera_) return camera_->screenToWorld(screen);
    return screen;
}

RenderContext::Affine RenderContext::toPixels(const Mat4& w) const {
    const Vec2 a(w[0][0], w[0][1]), b(w[1][0], w[1][1]), c(w[3][0], w[3][1]);
    return {view_.a * a.x + view_.b * a.y, view_.a * b.x + view_.b * b.y, view_.apply(c)};
}

void RenderContext::drawSprite(const Sprite& sprite, const Mat4& world, const Color& color,
                               bool flipX, bool flipY) {
    if (!sprite.texture()) return;
    drawTexture(*sprite.texture(), sprite.region(), sprite.size(), sprite.pivot(), world, color,
                flipX, flipY);
}

void RenderContext::drawTexture(Texture& texture, const Rect& region, Vec2 size, Vec2 pivot,
                                const Mat4& world, const Color& color, bool flipX, bool flipY) {
    Affine m = toPixels(world);
    if (flipX) m.a = -m.a;
    if (flipY) m.b = -m.b;
    copyQuad(texture, region, size, pivot, m, color);
}

void RenderContext::copyQuad(Texture& texture, const Rect& region, Vec2 size, Vec2 pivot,
                             const Affine& m, const Color& color) {
    if (color.a <= 0.f) return;
    // u: the image's x axis in pixels; v: its row direction (downwards in the image).
    const Vec2 u = m.a * size.x;
    const Vec2 v = -m.b * size.y;
    const float w = glm::length(u), h = glm::length(v);
    if (w < 1e-4f || h < 1e-4f) return;
    const Vec2 centre = m.apply(Vec2((0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y));
    // Nothing of it on the viewport, or only an edge along the viewport's (pieces of a picture
    // meet there): no copy is made for it, so art far from the view costs nothing on the GPU.
    constexpr float kTouch = 0.01f;
    const Vec2 reach = (glm::abs(u) + glm::abs(v)) * 0.5f - kTouch;
    if (centre.x + reach.x <= clip_.x || centre.x - reach.x >= clip_.x + clip_.width ||
        centre.y + reach.y <= clip_.y || centre.y - reach.y >= clip_.y + clip_.height)
        return;
    const bool whole = region.x == 0 && region.y == 0 && region.width == texture.width() &&
                       region.height == texture.height();
    // Rounded up, so pieces of one picture drawn side by side on whole pixels never leave a gap.
    const auto shown = [](float length) { return int(std::ceil(length - 0.01f)); };
    SDL_Texture* tex =
        texture.gpuTexture(*target_, whole ? Vec2i(shown(w), shown(h)) : Vec2i(0, 0));
    if (!tex) return;
    SDL_Renderer* r = target_->sdl();
    SDL_SetTextureColorMod(tex, color.r8(), color.g8(), color.b8());
    SDL_SetTextureAlphaMod(tex, color.a8());

    int copyW = 0, copyH = 0;  // the GPU copy may be made at the size it is shown
    SDL_QueryTexture(tex, nullptr, nullptr, &copyW, &copyH);
    const float kx = float(copyW) / float(texture.width());
    const float ky = float(copyH) / float(texture.height());
    const SDL_Rect src{int(std::lround(region.x * kx)),
                       int(std::lround((texture.height() - region.y - region.height) * ky)),
                       int(std::lround(region.width * kx)), int(std::lround(region.height * ky))};

    if (std::fabs(glm::dot(u, v)) <= 1e-3f * w * h) {
        // A rotated, scaled, maybe mirrored rectangle: SDL's copies can draw it.
        const Vec2 perp = Vec2(-u.y, u.x);  // v's direction when not mirrored (y down)
        bool flipV = glm::dot(v, perp) < 0;
        bool flipH = false;
        float angle = std::atan2(u.y, u.x) * 180.f / kPi;
        if (std::fabs(angle) > 90.f) {  // a half turn plus a vertical mirror is a horizontal one
            angle += angle > 0 ? -180.f : 180.f;
            flipV = !flipV;
            flipH = true;
        }
        SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
        ++drawCalls_;
        const bool upright = std::fabs(angle) < 1e-3f && !flipV && !flipH;
        // Within a pixel of its size: drawn on whole pixels, so the renderer copies rather than
        // scales it. Copies are never smaller than shown, so pieces side by side cannot part.
        if (upright && std::fabs(w - float(src.w)) <= 1.f && std::fabs(h - float(src.h)) <= 1.f)
            dst = {std::round(centre.x - src.w * 0.5f), std::round(centre.y - src.h * 0.5f),
                   float(src.w), float(src.h)};
        // Opaque art is copied as it is unless it fades or a turn leaves uncovered corners.
        SDL_SetTextureBlendMode(tex, texture.isOpaque() && upright && color.a8() == 255
                                         ? SDL_BLENDMODE_NONE
                                         : SDL_BLENDMODE_BLEND);
        if (upright) {
            SDL_RenderCopyF(r, tex, &src, &dst);
        } else {
            const int flip = (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
            SDL_RenderCopyExF(r, tex, &src, &dst, angle, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        }
        return;
    }
    // Skewed (non-uniform scale under a rotated parent): two textured triangles.
    const float tw = float(texture.width()), th = float(texture.height());
    const float u0 = region.x / tw, u1 = (region.x + region.width) / tw;
    const float v0 = region.y / th, v1 = (region.y + region.height) / th;
    const Vec2 lo(-pivot.x * size.x, -pivot.y * size.y), hi = lo + size;
    const RenderVertex quad[4] = {{{lo.x, lo.y}, color, {u0, v0}},
                                  {{hi.x, lo.y}, color, {u1, v0}},
                                  {{hi.x, hi.y}, color, {u1, v1}},
                                  {{lo.x, hi.y}, color, {u0, v1}}};
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_Vertex out[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = m.apply(quad[i].position);
        out[i] = {{p.x, p.y}, toSdl(color), {quad[i].uv.x, 1.f - quad[i].uv.y}};
    }
    static constexpr int kIdx[6] = {0, 1, 2, 0, 2, 3};
    ++drawCalls_;
    SDL_RenderGeometry(r, tex, out, 4, kIdx, 6);
}

RenderContext::Placement RenderContext::placeUpright(Vec2 size, const Mat4& world) const {
    const Affine m = toPixels(world);
    const Vec2 a = m.apply(-size * 0.5f), b = m.apply(size * 0.5f);
    const Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    const float x0 = std::max(lo.x, clip_.x), x1 = std::min(hi.x, clip_.x + clip_.width);
    const float y0 = std::max(lo.y, clip_.y), y1 = std::min(hi.y, clip_.y + clip_.height);
    Placement p{Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y), Rect(0, 0, 0, 0)};
    if (x1 <= x0 || y1 <= y0) return p;
    const float left = std::round(x0), top = std::round(y0);
    p.shown =
        Rect(left, top, std::max(0.f, std::round(x1) - left), std::max(0.f, std::round(y1) - top));
    return p;
}

void RenderContext::drawPixels(Texture& texture, const Rect& shown) {
    if (shown.width <= 0 || shown.height <= 0) return;
    SDL_Texture* tex = texture.gpuTexture(*target_);
    if (!tex) return;
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_SetTextureBlendMode(tex, texture.isOpaque() ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const SDL_Rect dst{int(shown.x), int(shown.y), int(shown.width), int(shown.height)};
    ++drawCalls_;
    SDL_RenderCopy(target_->sdl(), tex, nullptr, &dst);
}

void RenderContext::drawColumn(Texture& column, Vec2 size, const Mat4& world) {
    const Placement p = placeUpright(size, world);
    if (p.shown.width <= 0 || p.shown.height <= 0) return;
    SDL_Texture* tex = column.gpuTexture(*target_);
    if (!tex) return;
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_SetTextureBlendMode(tex, column.isOpaque() ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // Rows on whole pixels, counted from the quad's top.
    const float y0 = std::max(p.quad.y, clip_.y);
    SDL_Rect src{0, int(std::lround(y0 - p.quad.y)), 1,
                 std::min(int(p.shown.height), column.height())};
    src.y = std::clamp(src.y, 0, column.height() - src.h);
    const SDL_Rect dst{int(p.shown.x), int(p.shown.y), int(p.shown.width), src.h};
    ++drawCalls_;
    SDL_RenderCopy(target_->sdl(), tex, &src, &dst);
}

void RenderContext::drawGeometry(std::span<const RenderVertex> vertices,
                                 std::span<const int> indices, Texture* texture,
                                 const Mat4& world) {
    if (vertices.empty() || indices.size() < 3) return;
    SDL_Texture* tex = texture ? texture->gpuTexture(*target_) : nullptr;
    if (tex) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    }
    const Affine m = toPixels(world);
    auto& out = vertexScratch();
    out.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vec2 p = m.apply(vertices[i].position);
        out[i] = {{p.x, p.y}, toSdl(vertices[i].color), {vertices[i].uv.x, 1.f - vertices[i].uv.y}};
    }
    ++drawCalls_;
    SDL_RenderGeometry(target_->sdl(), tex, out.data(), int(out.size()), indices.data(),
                       int(indices.size() / 3 * 3));
}

void RenderContext::fillRect(const Rect& rect, const Color& color) {
    const RenderVertex quad[4] = {{{rect.x, rect.y}, color, {}},
                                  {{rect.x + rect.width, rect.y}, color, {}},
                                  {{rect.x + rect.width, rect.y + rect.height}, color, {}},
                                  {{rect.x, rect.y + rect.height}, color, {}}};
    static constexpr int kIdx[6] = {0, 1, 2, 0, 2, 3};
    drawGeometry(quad, kIdx, nullptr);
}
