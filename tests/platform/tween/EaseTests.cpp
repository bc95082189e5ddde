/*
 * Pins down evaluateEase through exact end points, clamping outside 0 to 1, worked-out values and
 * the midpoint of the InOut curves. The first test walks the enum by number up to Ease::Count, so
 * a curve added before Count is covered without touching the test.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
        const auto e = static_cast<Ease>(i);
        // Compared without tolerance, because a finished tween has to land on its end value
        // exactly.
        EXPECT_EQ(evaluateEase(e, 0.f), 0.f) << i;
        EXPECT_EQ(evaluateEase(e, 1.f), 1.f) << i;
        EXPECT_EQ(evaluateEase(e, -0.5f), 0.f) << i;  // clamped
        EXPECT_EQ(evaluateEase(e, 2.f), 1.f) << i;
        EXPECT_TRUE(std::isfinite(evaluateEase(e, 0.37f))) << i;
    }
}

TEST(Ease, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // InOutCubic at 0.75, for example, is 1 - 4 * 0.25^3 = 1 - 0.0625 = 0.9375.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InSine, 0.5f, 1.f - std::cos(3.14159265f / 4.f)},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::OutBack, 0.5f, 1.0876975f},  // overshoots
        {Ease::InBack, 0.5f, -0.0876975f},  // dips below zero first
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutElastic, 0.1f, 1.25f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(evaluateEase(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease);
    }
}

TEST(Ease, InOutCurvesPassTheMiddle) {
    // The two halves mirror each other around the middle, so they have to meet at one half.
    for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart,
                   Ease::InOutQuint, Ease::InOutExpo, Ease::InOutCirc, Ease::InOutElastic,
                   Ease::InOutBack, Ease::InOutBounce}) {
        EXPECT_NEAR(evaluateEase(e, 0.5f), 0.5f, 1e-5f) << static_cast<int>(e);
    }
}

}  // namespace
