/*
 * Runs a reusable rewarded video on a HouseAd: advance() first moves the load, then counts the
 * time on screen until the reward is due, while close() and tapVideo() queue their own events. The
 * owner's handlers are reached only through deliver().
 */
#include "platform/ads/DesktopRewardedVideoAd.h"

#include "platform/core/Log.h"

DesktopRewardedVideoAd::DesktopRewardedVideoAd(DesktopAdsConfig config, MainThreadQueue& mainThread)
    : config_(std::move(config)), house_("rewarded video", mainThread) {}

void DesktopRewardedVideoAd::loadAd(const AdRequest& request, const std::string& adUnitId) {
    // HouseAd ignores a load while showing, so the unit id must keep naming the video on screen.
    if (house_.state() != HouseAd::State::Showing) adUnitId_ = adUnitId;
    house_.load(request, adUnitId, config_);
}

void DesktopRewardedVideoAd::show() {
    if (!house_.show()) return;
    watched_ = 0;
    rewarded_ = false;
    Log::info("Ads: rewarded video on screen");
}

void DesktopRewardedVideoAd::advance(float dt) {
    if (house_.advance(dt) == HouseAd::Outcome::Failed) {
        house_.deliver([this, message = house_.failure()] {
            if (onFailedToLoad_) onFailedToLoad_(message);
        });
    }
    if (house_.state() != HouseAd::State::Showing || rewarded_) return;
    watched_ += dt;
    if (watched_ < config_.rewardAfterSeconds) return;
    // Set before queueing, so a showing pays out once: with 5 seconds and steps of 2, watched_
    // reaches 6 on the third step and later steps return early.
    rewarded_ = true;
    house_.deliver([this, type = config_.rewardType, amount = config_.rewardAmount] {
        if (onRewarded_) onRewarded_(type, amount);
    });
}

void DesktopRewardedVideoAd::close() {
    if (!house_.close()) return;
    Log::info("Ads: rewarded video closed{}", rewarded_ ? "" : " before its reward");
    house_.deliver([this] {
        if (onClosed_) onClosed_();
    });
}

void DesktopRewardedVideoAd::tapVideo() {
    if (house_.state() != HouseAd::State::Showing) return;
    Log::info("Ads: rewarded video tapped, leaving the application");
    house_.deliver([this] {
        if (onLeftApplication_) onLeftApplication_();
    });
}
