/*
 * Moves a fake interstitial from pending to loaded to on screen, recording each call from the game
 * before checking whether it takes effect. failLoad() and close() raise their events before they
 * return.
 */
#include "platform/ads/FakeInterstitialAd.h"

#include "platform/ads/FakeAdSdk.h"

FakeInterstitialAd::FakeInterstitialAd(FakeAdSdk& sdk, std::string adUnitId)
    : sdk_(sdk), adUnitId_(std::move(adUnitId)) {}

void FakeInterstitialAd::loadAd(const AdRequest& request) {
    sdk_.record("interstitial.loadAd");
    sdk_.recordRequest(request);
    lastRequest = request;
    if (destroyed || onScreen) return;
    ++loadCount;
    loaded = sdk_.loadsSucceedAtOnce;
    loading = !loaded;
}

void FakeInterstitialAd::show() {
    sdk_.record("interstitial.show");
    if (!loaded || destroyed) return;
    // A load is good for one showing, so isLoaded() is false until another load succeeds.
    loaded = false;
    onScreen = true;
    ++showCount;
}

void FakeInterstitialAd::destroy() {
    sdk_.record("interstitial.destroy");
    destroyed = true;
    loading = loaded = onScreen = false;
}

void FakeInterstitialAd::completeLoad() {
    if (!loading || destroyed) return;
    loading = false;
    loaded = true;
}

void FakeInterstitialAd::failLoad(const std::string& message) {
    if (!loading || destroyed) return;
    loading = false;
    // The state is settled and the callback copied first, so the handler may load again or replace
    // itself while it runs.
    if (auto callback = onFailedToLoad_) callback(message);
}

void FakeInterstitialAd::close() {
    if (!onScreen || destroyed) return;
    onScreen = false;
    if (auto callback = onClosed_) callback();
}
