#pragma once
// The engine's one seedable random source.
#include "platform/core/Math.h"

#include <cstdint>
#include <random>

class Random {
public:
    /// Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int range(int minInclusive, int maxExclusive);
    /// Float in [minInclusive, maxInclusive].
    static float range(float minInclusive, float maxInclusive);
    /// Float in [0, 1].
    static float value();
    static Vec3 insideUnitSphere();
    static Vec2 insideUnitCircle();
    static void seed(std::uint64_t s);
    static std::mt19937_64& generator();
};
