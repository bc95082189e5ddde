/*
 * Wraps a HouseAd and turns its transitions into the two owner callbacks: a failed load found by
 * advance() and the close of a showing ad. Both go through deliver(), so they run later from the
 * main-thread queue.
 */
#include "platform/ads/DesktopInterstitialAd.h"

#include "platform/core/Log.h"

DesktopInterstitialAd::DesktopInterstitialAd(std::string adUnitId, DesktopAdsConfig config,
                                             MainThreadQueue& mainThread)
    : adUnitId_(std::move(adUnitId)),
      config_(std::move(config)),
      house_("interstitial", mainThread) {}

void DesktopInterstitialAd::loadAd(const AdRequest& request) {
    house_.load(request, adUnitId_, config_);
}

void DesktopInterstitialAd::show() {
    if (house_.show()) Log::info("Ads: interstitial on screen");
}

void DesktopInterstitialAd::advance(float dt) {
    if (house_.advance(dt) != HouseAd::Outcome::Failed) return;
    // The message is copied because a load() started before the queue runs clears failure().
    house_.deliver([this, message = house_.failure()] {
        if (onFailedToLoad_) onFailedToLoad_(message);
    });
}

void DesktopInterstitialAd::close() {
    if (!house_.close()) return;
    Log::info("Ads: interstitial closed");
    house_.deliver([this] {
        if (onClosed_) onClosed_();
    });
}
