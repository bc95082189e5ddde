/*
 * Keeps a polyline's points and turns them into triangles each time it is drawn. draw() passes the
 * undrawn tail to drawRange(), which flattens the points into scratch_, has mesh_ build the
 * geometry and submits it. Both buffers are reused between calls, even from the const drawRange(),
 * so calls on one line must not overlap.
 */
#include "platform/render/LineRenderer.h"

#include "platform/render/RenderContext.h"
#include "platform/render/Texture.h"

#include <nlohmann/json.hpp>

#include <algorithm>

void LineRenderer::setPositionCount(std::size_t n) {
    const Vec3 fill = positions_.empty() ? Vec3(0.f) : positions_.back();
    positions_.resize(n, fill);
}

void LineRenderer::setPosition(std::size_t i, const Vec3& p) {
    // An index past the end is ignored; it does not grow the line.
    if (i < positions_.size()) positions_[i] = p;
}

void LineRenderer::draw(RenderContext& context) {
    drawRange(context, drawnFrom_, positions_.size(), Mat4(1.f));
}

void LineRenderer::drawRange(RenderContext& context, std::size_t first, std::size_t end,
                             const Mat4& worldToPass) const {
    end = std::min(end, positions_.size());
    // Needs two points: with end 5, first 3 draws and first 4 returns.
    if (first + 2 > end) return;
    scratch_.clear();
    for (std::size_t i = first; i < end; ++i) scratch_.emplace_back(positions_[i]);
    mesh_.build(scratch_, style_);
    context.drawGeometry(
        mesh_.vertices, mesh_.indices, texture_.get(),
        useWorldSpace_ ? worldToPass : worldToPass * transform().localToWorldMatrix());
}

Bounds LineRenderer::bounds() const {
    if (positions_.empty()) return Renderer::bounds();
    const Mat4 m = useWorldSpace_ ? Mat4(1.f) : transform().localToWorldMatrix();
    Bounds b{Vec3(m * Vec4(positions_[0], 1.f)), Vec3(0.f)};
    // Covers every point, also those before drawnFrom_.
    for (const Vec3& p : positions_) b.encapsulate(Vec3(m * Vec4(p, 1.f)));
    const float pad = 0.5f * std::max(style_.startWidth, style_.endWidth);
    b.extents += Vec3(pad, pad, 0.f);
    return b;
}

void LineRenderer::describe(nlohmann::json& out) const {
    Renderer::describe(out);
    out["positionCount"] = positions_.size();
    out["useWorldSpace"] = useWorldSpace_;
}
