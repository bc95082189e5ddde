/*
 * Computes the easing curves and lists them in a table indexed by the Ease value. The functions
 * are stateless; evaluateEase in the header picks one and passes it only t strictly between 0 and
 * 1, handling the ends itself. Many out and in-out forms are mirrored or half-size copies of the
 * in form, so a change to one curve usually has to be carried into its siblings.
 */
#include "platform/tween/Ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;

float linear(float t) { return t; }

float inSine(float t) { return 1.f - std::cos(t * kPi / 2.f); }
float outSine(float t) { return std::sin(t * kPi / 2.f); }
float inOutSine(float t) { return -(std::cos(kPi * t) - 1.f) / 2.f; }

// Power curves share one shape: in = t^n, out mirrors it, in-out joins the two halves.
template <int N>
float inPow(float t) {
    float r = 1.f;
    for (int i = 0; i < N; ++i) r *= t;
    return r;
}
template <int N>
float outPow(float t) {
    // Runs the in curve backwards from the end: for N = 3 and t = 0.5 this is 1 - 0.125 = 0.875.
    return 1.f - inPow<N>(1.f - t);
}
template <int N>
float inOutPow(float t) {
    // Each half is squeezed to half the time and half the height. For N = 2, t = 0.25 gives 0.25 /
    // 2 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
    return t < 0.5f ? inPow<N>(2.f * t) / 2.f : 1.f - inPow<N>(2.f - 2.f * t) / 2.f;
}

// Without the test, t = 0 would give 2^-10, about 0.001, instead of exactly 0; outExpo has the
// same gap at 1.
float inExpo(float t) { return t <= 0.f ? 0.f : std::exp2(10.f * t - 10.f); }
float outExpo(float t) { return t >= 1.f ? 1.f : 1.f - std::exp2(-10.f * t); }
float inOutExpo(float t) {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    return t < 0.5f ? std::exp2(20.f * t - 10.f) / 2.f : (2.f - std::exp2(-20.f * t + 10.f)) / 2.f;
}

float inCirc(float t) { return 1.f - std::sqrt(1.f - t * t); }
float outCirc(float t) { return std::sqrt(1.f - (t - 1.f) * (t - 1.f)); }
float inOutCirc(float t) {
    return t < 0.5f ? (1.f - std::sqrt(1.f - 4.f * t * t)) / 2.f
                    : (std::sqrt(1.f - (2.f - 2.f * t) * (2.f - 2.f * t)) + 1.f) / 2.f;
}

float inElastic(float t) {
    // The exponential never reaches 0, so the ends are returned directly.
    if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
    return -std::exp2(10.f * t - 10.f) * std::sin((10.f * t - 10.75f) * (2.f * kPi / 3.f));
}
float outElastic(float t) {
    if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
    return std::exp2(-10.f * t) * std::sin((10.f * t - 0.75f) * (2.f * kPi / 3.f)) + 1.f;
}
float inOutElastic(float t) {
    if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
    const float c = 2.f * kPi / 4.5f;
    // At t = 0.5 the sine is -1, so both branches below give 0.5 and the halves meet.
    const float s = std::sin((20.f * t - 11.125f) * c);
    return t < 0.5f ? -(std::exp2(20.f * t - 10.f) * s) / 2.f
                    : (std::exp2(-20.f * t + 10.f) * s) / 2.f + 1.f;
}

// Dips to about -0.1 near t = 0.42 before rising to 1; outBack mirrors this and peaks near 1.1.
float inBack(float t) { return (kBack + 1.f) * t * t * t - kBack * t * t; }
float outBack(float t) {
    const float u = t - 1.f;
    return 1.f + (kBack + 1.f) * u * u * u + kBack * u * u;
}
float inOutBack(float t) {
    const float c = kBack * 1.525f;
    if (t < 0.5f) return (4.f * t * t * ((c + 1.f) * 2.f * t - c)) / 2.f;
    const float u = 2.f * t - 2.f;
    return (u * u * ((c + 1.f) * u + c) + 2.f) / 2.f;
}

float outBounce(float t) {
    // n is d squared, so each parabola reaches exactly 1 where the next begins: at t = 1 / d, n *
    // t * t is 1.
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        // Shifts t to the middle of this bounce, where the curve touches its low point of 0.75;
        // the later bounces bottom out at 0.9375 and 0.984375.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
float inBounce(float t) { return 1.f - outBounce(1.f - t); }
float inOutBounce(float t) {
    return t < 0.5f ? (1.f - outBounce(1.f - 2.f * t)) / 2.f
                    : (1.f + outBounce(2.f * t - 1.f)) / 2.f;
}

}  // namespace

// The order must follow the enumeration; a missing entry fails to compile (size mismatch).
// clang-format off
const std::array<easedetail::Fn, static_cast<std::size_t>(Ease::Count)> easedetail::kTable =
    std::to_array<easedetail::Fn>({
    linear,
    inSine, outSine, inOutSine,
    inPow<2>, outPow<2>, inOutPow<2>,
    inPow<3>, outPow<3>, inOutPow<3>,
    inPow<4>, outPow<4>, inOutPow<4>,
    inPow<5>, outPow<5>, inOutPow<5>,
    inExpo, outExpo, inOutExpo,
    inCirc, outCirc, inOutCirc,
    inElastic, outElastic, inOutElastic,
    inBack, outBack, inOutBack,
    inBounce, outBounce, inOutBounce,
});
// clang-format on
