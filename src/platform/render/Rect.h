#pragma once
// An axis-aligned rectangle: (x, y) is the bottom-left corner, y up. Used in screen pixels,
// texture pixels and normalised viewports alike; the user says which.
#include "platform/core/Math.h"

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Half-open: the left and bottom edges are inside, the right and top ones are not.
    bool contains(Vec2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    bool operator==(const Rect&) const = default;
};
