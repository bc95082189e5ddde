/*
 * Derives a banner's height from its width: 480 dp gives 75, while 1000 dp is capped at 90.
 */
#include "platform/ads/AdSize.h"

#include <algorithm>
#include <cmath>

AdSize AdSize::currentOrientationAnchoredAdaptive(int widthDp) {
    const int width = std::max(widthDp, 0);
    const int height = static_cast<int>(std::lround(width / 6.4));
    return {width, std::clamp(height, 50, 90)};
}
