#pragma once
// Triangles of a polyline with widths and colours varying along its length, round joins and
// round caps (the vertex counts say how finely the arcs are cut; 0 gives bevel joins and flat
// ends). Pure geometry, shared by LineRenderer and its tests.
#include "platform/render/RenderContext.h"

#include <vector>

struct LineMesh {
    struct Style {
        float startWidth = 1, endWidth = 1;
        Color startColor, endColor;
        int cornerVertices = 0;
        int capVertices = 0;
    };

    std::vector<RenderVertex> vertices;
    std::vector<int> indices;

    /// Rebuilds from the points (repeated neighbours are skipped). Fewer than two distinct
    /// points give an empty mesh.
    void build(const std::vector<Vec2>& points, const Style& style);
};
