#pragma once
// The desktop house interstitial: loads after the configured delay, shows full-screen with a
// close control (drawn and tapped through DesktopAdSdk), and raises closed when closed.
#include "platform/ads/DesktopAdsConfig.h"
#include "platform/ads/HouseAd.h"
#include "platform/ads/InterstitialAd.h"

class DesktopInterstitialAd : public InterstitialAd {
public:
    DesktopInterstitialAd(std::string adUnitId, DesktopAdsConfig config,
                          MainThreadQueue& mainThread);

    const std::string& adUnitId() const override { return adUnitId_; }
    void loadAd(const AdRequest& request) override;
    bool isLoaded() const override { return house_.state() == HouseAd::State::Loaded; }
    void show() override;
    void destroy() override { house_.destroy(); }
    void setOnAdFailedToLoad(FailedToLoadCallback callback) override {
        onFailedToLoad_ = std::move(callback);
    }
    void setOnAdClosed(ClosedCallback callback) override { onClosed_ = std::move(callback); }

    /// Called by DesktopAdSdk once per frame.
    void advance(float dt);
    /// The close control was tapped (or a test closes it): the ad leaves the screen.
    void close();
    const HouseAd& house() const { return house_; }

private:
    std::string adUnitId_;
    DesktopAdsConfig config_;
    HouseAd house_;
    FailedToLoadCallback onFailedToLoad_;
    ClosedCallback onClosed_;
};
