#pragma once
// A polyline with round joins and caps. Points are in world units, or in the object's local
// space when useWorldSpace is off (then the transform also scales the width). Width and colour
// run from start to end along the length of what is drawn. A line may leave its first points to
// a picture they were painted into (drawnFrom), so drawing it costs only what is left.
#include "platform/render/LineMesh.h"
#include "platform/render/Renderer.h"

#include <memory>
#include <vector>

class Texture;

class LineRenderer : public Renderer {
public:
    std::size_t positionCount() const { return positions_.size(); }
    /// Grows with copies of the last point (or the origin), or drops points from the end.
    void setPositionCount(std::size_t n);
    Vec3 position(std::size_t i) const { return i < positions_.size() ? positions_[i] : Vec3(0.f); }
    void setPosition(std::size_t i, const Vec3& p);
    const std::vector<Vec3>& positions() const { return positions_; }
    void setPositions(std::vector<Vec3> points) { positions_ = std::move(points); }
    void addPosition(const Vec3& p) { positions_.push_back(p); }

    bool useWorldSpace() const { return useWorldSpace_; }
    void setUseWorldSpace(bool on) { useWorldSpace_ = on; }
    float startWidth() const { return style_.startWidth; }
    float endWidth() const { return style_.endWidth; }
    void setStartWidth(float w) { style_.startWidth = w; }
    void setEndWidth(float w) { style_.endWidth = w; }
    void setWidth(float w) { style_.startWidth = style_.endWidth = w; }
    Color startColor() const { return style_.startColor; }
    Color endColor() const { return style_.endColor; }
    void setStartColor(const Color& c) { style_.startColor = c; }
    void setEndColor(const Color& c) { style_.endColor = c; }
    int numCornerVertices() const { return style_.cornerVertices; }
    int numCapVertices() const { return style_.capVertices; }
    void setNumCornerVertices(int n) { style_.cornerVertices = n < 0 ? 0 : n; }
    void setNumCapVertices(int n) { style_.capVertices = n < 0 ? 0 : n; }
    /// Optional texture stretched along the line (u follows the length); null draws plain colour.
    void setTexture(std::shared_ptr<Texture> t) { texture_ = std::move(t); }
    /// Points before this one are kept (and counted) but not drawn: they are in a picture
    /// already. Drawing starts at this point, so what follows joins on.
    std::size_t drawnFrom() const { return drawnFrom_; }
    void setDrawnFrom(std::size_t first) { drawnFrom_ = first; }

    void draw(RenderContext& context) override;
    /// Draws points [first, end) with world space mapped through `worldToPass` first: how a line
    /// is painted into a picture.
    void drawRange(RenderContext& context, std::size_t first, std::size_t end,
                   const Mat4& worldToPass) const;
    Bounds bounds() const override;
    void describe(nlohmann::json& out) const override;

private:
    std::vector<Vec3> positions_;
    bool useWorldSpace_ = true;
    LineMesh::Style style_;
    std::shared_ptr<Texture> texture_;
    std::size_t drawnFrom_ = 0;
    mutable LineMesh mesh_;  // rebuilt when drawn
    mutable std::vector<Vec2> scratch_;
};
