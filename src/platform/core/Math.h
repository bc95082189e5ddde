#pragma once
// Vector types and the colour type the whole code base uses. World units, y up.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Vec2i = glm::ivec2;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// Linear RGBA, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    /// From 8-bit channels, as colour pickers show them.
    static constexpr Color rgba8(int r, int g, int b, int a = 255) {
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    Vec4 toVec4() const { return {r, g, b, a}; }
    static Color fromVec4(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }
    std::uint8_t r8() const { return to8(r); }
    std::uint8_t g8() const { return to8(g); }
    std::uint8_t b8() const { return to8(b); }
    std::uint8_t a8() const { return to8(a); }
    bool operator==(const Color&) const = default;

private:
    static std::uint8_t to8(float v) {
        return static_cast<std::uint8_t>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.f + 0.5f);
    }
};

/// A component whose colour a tween can drive (sprites, texts, images).
class HasColor {
public:
    virtual ~HasColor() = default;
    virtual Color color() const = 0;
    virtual void setColor(const Color& c) = 0;
};
