#pragma once
// Easing curves: pure functions of normalised time, one table. Every curve maps 0 to 0 and 1 to 1
// exactly; Back and Elastic overshoot in between.
#include <array>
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

namespace easedetail {
using Fn = float (*)(float);
/// Indexed by Ease (defined in Ease.cpp).
extern const std::array<Fn, static_cast<std::size_t>(Ease::Count)> kTable;
}  // namespace easedetail

/// The eased value of t; t is clamped to [0, 1]. An out-of-range ease reads as Linear.
/// Inline, as the tween pass calls it for every tween every frame.
inline float evaluateEase(Ease ease, float t) {
    if (!(t > 0.f)) return 0.f;  // also catches NaN
    if (t >= 1.f) return 1.f;
    if (ease == Ease::OutQuad) return t * (2.f - t);  // the default ease, spared the table call
    const auto i = static_cast<unsigned>(ease);
    return i < static_cast<unsigned>(Ease::Count) ? easedetail::kTable[i](t) : t;
}
