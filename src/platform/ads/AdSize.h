#pragma once
// A banner's size in density-independent units (dp); on screen, pixels = dp * the device scale
// factor (AdSdk::deviceScale).

struct AdSize {
    int width = 320;
    int height = 50;

    /// The anchored adaptive banner for the current orientation at `widthDp`. Height rule: the
    /// classic 320x50 banner's proportion (width / 6.4, rounded), kept within 50..90 dp, so a phone
    /// banner is 50 dp high and a wide one never more than 90. A negative width counts as 0.
    static AdSize currentOrientationAnchoredAdaptive(int widthDp);

    bool operator==(const AdSize&) const = default;
};
