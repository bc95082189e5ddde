/*
 * Picks the visible height and viewport from r, the screen's aspect relative to 16:9.
 */
#include "camera/AdaptativeCameraLandscape.h"

void AdaptativeCameraLandscape::fit(float w, float h) {
    const float r = (w / h) / 1.7777778f;
    if (r > 1.f) {
        height = (targetWidth / 16) * 9;
        // A 2.5:1 screen gives r = 1.40625, so the viewport is 0.8 wide with a bar of 0.1 on each
        // side.
        const Rect viewport =
            r > 1.125f ? Rect((1.f - 1.125f / r) * 0.5f, 0, 1.125f / r, 1) : Rect(0, 0, 1, 1);
        apply(sizeFor(float(height)), viewport);
    } else {
        height = heightForScreen(w, h);
        if (r > 0.75f)
            apply(sizeFor(float(height)), Rect(0, 0, 1, 1));
        else
            apply(sizeFor(r * float(height) / 0.75f),
                  Rect(0, (1.f - r / 0.75f) * 0.5f, 1, r / 0.75f));
    }
}
