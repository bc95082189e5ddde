/*
 * Chooses a design height and a viewport from the screen's aspect relative to 16:9, then applies
 * both together.
 */
#include "camera/FixedCameraRatio.h"

#include "platform/core/Log.h"

#include <cmath>

void FixedCameraRatio::fit(float w, float h) {
    const float r = (w / h) / 1.7777778f;
    Log::debug("{}", r);
    Rect viewport(0, 0, 1, 1);
    if (r > 1.f) {
        Log::debug("Largo");
        // The integer division comes first: 1770 / 16 is 110, which makes the height 990.
        height = (targetWidth / 16) * 9;
        if (r > 1.2f) viewport = Rect((1.f - 1.2f / r) * 0.5f, 0, 1.2f / r, 1);
    } else {
        Log::debug("Ancho");
        if (r <= 0.75f) {
            height = int(std::nearbyint(float(targetWidth) * 0.75f));
            // At r = 0.6 the viewport is 0.85 high and starts at y 0.075, which keeps it centred.
            viewport = Rect(0, (0.75f - r) * 0.5f, 1, 1.f - (0.75f - r));
        } else {
            height = heightForScreen(w, h);
        }
    }
    apply(sizeFor(float(height)), viewport);
}
