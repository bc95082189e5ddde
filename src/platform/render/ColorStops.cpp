/*
 * Finds the first stop at or beyond t and blends it with the one before.
 */
#include "platform/render/ColorStops.h"

Color colorAt(std::span<const ColorStop> stops, float t) {
    if (stops.empty()) return Color::clear();
    if (t <= stops.front().offset) return stops.front().color;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        const ColorStop& a = stops[i - 1];
        const ColorStop& b = stops[i];
        if (t > b.offset) continue;
        const float span = b.offset - a.offset;
        // Offsets 0.2 and 0.6 with t at 0.3 give k = 0.25.
        const float k = span > 0.f ? (t - a.offset) / span : 1.f;
        return Color::fromVec4(glm::mix(a.color.toVec4(), b.color.toVec4(), k));
    }
    return stops.back().color;
}
