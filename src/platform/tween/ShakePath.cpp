/*
 * Generates a repeatable zigzag of offsets one leg at a time, keeping only the current leg.
 * offsetAt steps forward with nextLeg until it reaches the leg for p, or calls rewind when p has
 * moved back. The points depend on the order in which random numbers are drawn from rng_, so
 * adding or reordering a draw changes every later point of a given seed.
 */
#include "platform/tween/ShakePath.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <numbers>

// At least two segments are needed to have a point away from zero, as the last one always ends at
// the origin.
ShakePath::ShakePath(std::uint64_t seed, int segments, const Vec3& strength, float randomness,
                     bool fadeOut)
    : seed_(seed),
      segments_(std::max(segments, 2)),
      strength_(strength),
      randomness_(std::clamp(randomness, 0.f, 180.f)),
      fadeOut_(fadeOut),
      planar_(strength.z == 0.f) {}

float ShakePath::unit() {
    // splitmix64: small, fast and good enough for wobble.
    std::uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Keeps the top 24 bits, which a float holds exactly, so the result cannot round up to 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

Vec3 ShakePath::randomDirection() {
    const float angle = unit() * 2.f * std::numbers::pi_v<float>;
    if (planar_) return {std::cos(angle), std::sin(angle), 0.f};
    // A uniform z with a uniform angle spreads directions evenly over the sphere.
    const float z = unit() * 2.f - 1.f;
    const float r = std::sqrt(std::max(0.f, 1.f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

void ShakePath::rewind() {
    rng_ = seed_;
    leg_ = -1;
    to_ = Vec3(0.f);
    dir_ = randomDirection();
    dir_ = -dir_;  // the first point goes along the drawn direction
    nextLeg();
}

void ShakePath::nextLeg() {
    ++leg_;
    from_ = to_;
    const int k = leg_ + 1;  // index of the point this leg ends at
    if (k >= segments_) {
        to_ = Vec3(0.f);
        return;
    }
    // Turn away from the last direction, then off by up to +/- randomness.
    const float turn = glm::radians((unit() * 2.f - 1.f) * randomness_);
    Vec3 axis(0.f, 0.f, 1.f);
    if (!planar_) {
        // An axis at right angles to dir_ makes the turn tilt it by the full angle; nearly
        // parallel vectors give no usable axis, so z stands in.
        axis = glm::cross(dir_, randomDirection());
        const float len = glm::length(axis);
        axis = len > 1e-4f ? axis / len : Vec3(0.f, 0.f, 1.f);
    }
    dir_ = glm::angleAxis(turn, axis) * -dir_;
    // With 4 segments the points are scaled by 0.75, 0.5 and 0.25, and the fourth is the origin.
    const float fade = fadeOut_ ? float(segments_ - k) / float(segments_) : 1.f;
    to_ = dir_ * strength_ * fade;
}

Vec3 ShakePath::offsetAt(float p) {
    if (segments_ == 0) return Vec3(0.f);
    p = std::clamp(p, 0.f, 1.f);
    const float pos = p * float(segments_);
    // At p = 1, pos equals segments_; the cap keeps the last leg, with f = 1, so the result is its
    // zero end point.
    const int leg = std::min(static_cast<int>(pos), segments_ - 1);
    if (leg_ < 0 || leg < leg_) rewind();
    while (leg_ < leg) nextLeg();
    const float f = pos - float(leg);
    return from_ * (1.f - f) + to_ * f;
}
