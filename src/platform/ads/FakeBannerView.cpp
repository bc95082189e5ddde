/*
 * Records calls on the SDK and tracks load and visibility in plain flags that the test reads.
 * These methods never leave loading and loaded both set: loadAd() sets one of them and
 * completeLoad() moves from the first to the second.
 */
#include "platform/ads/FakeBannerView.h"

#include "platform/ads/FakeAdSdk.h"

FakeBannerView::FakeBannerView(FakeAdSdk& sdk, std::string adUnitId, AdSize size, Position position)
    : sdk_(sdk), adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

void FakeBannerView::loadAd(const AdRequest& request) {
    sdk_.record("banner.loadAd");
    sdk_.recordRequest(request);
    lastRequest = request;
    // The call and its request are on record even after destroy(); only the flags and loadCount
    // stay untouched.
    if (destroyed) return;
    ++loadCount;
    loaded = sdk_.loadsSucceedAtOnce;
    loading = !loaded;
}

void FakeBannerView::show() {
    sdk_.record("banner.show");
    if (!destroyed) hidden = false;
}

void FakeBannerView::hide() {
    sdk_.record("banner.hide");
    if (!destroyed) hidden = true;
}

void FakeBannerView::destroy() {
    sdk_.record("banner.destroy");
    destroyed = true;
    loading = loaded = false;
}

void FakeBannerView::completeLoad() {
    if (!loading || destroyed) return;
    loading = false;
    loaded = true;
}

void FakeBannerView::failLoad() {
    if (!destroyed) loading = false;
}
