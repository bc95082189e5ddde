#pragma once
// The path of one shake: `segments` straight legs through random points around the origin, each
// point turned roughly away from the previous one (by 180 degrees +/- randomness), scaled by the
// strength per axis and, with fade-out, shrinking towards the end. It starts and ends at exactly
// zero. The points follow from the seed alone, so a shake repeats exactly given the same seed.
#include "platform/core/Math.h"

#include <cstdint>

class ShakePath {
public:
    ShakePath() = default;
    /// `randomness` in degrees (0..180). A zero z strength keeps the path in the xy plane.
    ShakePath(std::uint64_t seed, int segments, const Vec3& strength, float randomness,
              bool fadeOut);

    /// The offset at progress p (clamped to 0..1). Cheap when p moves forward; going back
    /// replays the points from the seed.
    Vec3 offsetAt(float p);

    int segments() const { return segments_; }

private:
    void rewind();
    void nextLeg();
    float unit();  // [0, 1)
    Vec3 randomDirection();

    std::uint64_t seed_ = 0;
    std::uint64_t rng_ = 0;
    int segments_ = 0;
    Vec3 strength_{0.f};
    float randomness_ = 0;
    bool fadeOut_ = true;
    bool planar_ = true;

    int leg_ = -1;  // the leg [from_, to_] is leg_ -> leg_ + 1
    Vec3 from_{0.f};
    Vec3 to_{0.f};
    Vec3 dir_{0.f};
};
