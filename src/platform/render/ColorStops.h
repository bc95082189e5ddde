#pragma once
// Colours along a line from 0 to 1, as gradients give them.
#include "platform/core/Math.h"

#include <span>

struct ColorStop {
    float offset;
    Color color;
};

/// The colour at `t` of stops in ascending offset: the first before them, the last after, and
/// between two stops an even mix of their colours' own values.
Color colorAt(std::span<const ColorStop> stops, float t);
