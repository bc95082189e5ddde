/*
 * Converts between Color and four separate bytes; a default pixel is fully transparent, while one
 * built from three channels is opaque.
 */
#pragma once
// One 8-bit RGBA pixel, as textures store them.
#include "platform/core/Math.h"

#include <cstdint>

struct Color32 {
    // Font copies RGBA surface rows as this type, so the member order matters.
    std::uint8_t r = 0, g = 0, b = 0, a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
        : r(r_), g(g_), b(b_), a(a_) {}
    explicit Color32(const Color& c) : r(c.r8()), g(c.g8()), b(c.b8()), a(c.a8()) {}
    Color toColor() const { return Color::rgba8(r, g, b, a); }
    bool operator==(const Color32&) const = default;
};
