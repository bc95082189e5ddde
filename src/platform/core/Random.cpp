/*
 * Draws come from the current Engine's generator, so one seed() call fixes the sequence behind all
 * the ranges and shapes below.
 */
#include "platform/core/Random.h"

#include "platform/core/Engine.h"

#include <cmath>

std::mt19937_64& Random::generator() { return Engine::current().random(); }

void Random::seed(std::uint64_t s) { generator().seed(s); }

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the minus one: range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(generator());
}

float Random::range(float minInclusive, float maxInclusive) {
    if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
    // Map 53 random bits onto [0, 1] closed, so both ends can come out.
    const double unit = double(generator()() >> 11) / double((1ull << 53) - 1);
    return static_cast<float>(minInclusive + (double(maxInclusive) - minInclusive) * unit);
}

float Random::value() { return range(0.f, 1.f); }

Vec3 Random::insideUnitSphere() {
    for (;;) {
        Vec3 p(range(-1.f, 1.f), range(-1.f, 1.f), range(-1.f, 1.f));
        // Points in the cube's corners are dropped and drawn again, which keeps the density even;
        // about 52% pass.
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        Vec2 p(range(-1.f, 1.f), range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1.f) return p;
    }
}
