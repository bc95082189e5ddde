#pragma once
// Easing curves: pure functions of normalised time, one table. Every curve maps 0 to 0 and 1 to 1
// exactly; Back and Elastic overshoot in between.
#include <cstdint>

// One family per line.
// clang-format off
enum class Ease : std::uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    Count
};
// clang-format on

/// The eased value of t; t is clamped to [0, 1]. An out-of-range ease reads as Linear.
float evaluateEase(Ease ease, float t);
