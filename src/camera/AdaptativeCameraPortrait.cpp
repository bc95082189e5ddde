/*
 * Chooses size and viewport from q, the design's aspect over the screen's; above 1 the screen is
 * taller.
 */
#include "camera/AdaptativeCameraPortrait.h"

#include <cmath>

void AdaptativeCameraPortrait::fit(float w, float h) {
    const float q = 0.5625f / (w / h);
    if (q > 1.f) {
        height = int(std::nearbyint(float(targetWidth) * h / w));
        // At targetWidth 1080, a 1080x2700 screen gives q = 1.40625: the viewport keeps 0.8 of the
        // height and shows 2160 artwork pixels.
        if (q > 1.125f)
            apply(sizeFor(float(height) * 1.125f / q),
                  Rect(0, (1.f - 1.125f / q) * 0.5f, 1, 1.125f / q));
        else
            apply(sizeFor(float(height)), Rect(0, 0, 1, 1));
    } else {
        // The design height stays 1920 whatever targetWidth says; height keeps its last value.
        const Rect viewport =
            q <= 0.75f ? Rect((1.f - q / 0.75f) * 0.5f, 0, q / 0.75f, 1) : Rect(0, 0, 1, 1);
        apply(sizeFor(1920.f), viewport);
    }
}
