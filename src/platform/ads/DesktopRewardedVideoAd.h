#pragma once
// The desktop house rewarded video: loads after the configured delay, shows full-screen with a
// close control, pays out once it has been on screen for the configured time, and raises
// closed when closed. A tap on the video itself counts as leaving the application.
#include "platform/ads/DesktopAdsConfig.h"
#include "platform/ads/HouseAd.h"
#include "platform/ads/RewardedVideoAd.h"

#include <algorithm>

class DesktopRewardedVideoAd : public RewardedVideoAd {
public:
    DesktopRewardedVideoAd(DesktopAdsConfig config, MainThreadQueue& mainThread);

    void loadAd(const AdRequest& request, const std::string& adUnitId) override;
    bool isLoaded() const override { return house_.state() == HouseAd::State::Loaded; }
    void show() override;
    void setOnAdRewarded(RewardedCallback callback) override { onRewarded_ = std::move(callback); }
    void setOnAdClosed(EventCallback callback) override { onClosed_ = std::move(callback); }
    void setOnAdLeftApplication(EventCallback callback) override {
        onLeftApplication_ = std::move(callback);
    }
    void setOnAdFailedToLoad(FailedToLoadCallback callback) override {
        onFailedToLoad_ = std::move(callback);
    }

    /// Called by DesktopAdSdk once per frame: runs the load and the time on screen.
    void advance(float dt);
    void close();
    /// A tap on the video outside the close control.
    void tapVideo();
    /// The unit of the last load; empty before the first.
    const std::string& adUnitId() const { return adUnitId_; }
    const HouseAd& house() const { return house_; }
    /// Seconds of screen time left before the reward; 0 once earned.
    float secondsToReward() const {
        return rewarded_ ? 0.f : std::max(0.f, config_.rewardAfterSeconds - watched_);
    }

private:
    DesktopAdsConfig config_;
    HouseAd house_;
    std::string adUnitId_;
    float watched_ = 0;
    bool rewarded_ = false;
    RewardedCallback onRewarded_;
    EventCallback onClosed_;
    EventCallback onLeftApplication_;
    FailedToLoadCallback onFailedToLoad_;
};
