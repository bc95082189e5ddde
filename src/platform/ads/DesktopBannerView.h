#pragma once
// The desktop house banner: loads after the configured delay and is drawn (by DesktopAdSdk) at
// its position with its size times the device scale while loaded and not hidden.
#include "platform/ads/BannerView.h"
#include "platform/ads/DesktopAdsConfig.h"
#include "platform/ads/HouseAd.h"

class DesktopBannerView : public BannerView {
public:
    DesktopBannerView(std::string adUnitId, AdSize size, Position position, DesktopAdsConfig config,
                      MainThreadQueue& mainThread);

    const std::string& adUnitId() const override { return adUnitId_; }
    AdSize size() const override { return size_; }
    Position position() const override { return position_; }
    void loadAd(const AdRequest& request) override;
    void show() override;
    void hide() override;
    void destroy() override { house_.destroy(); }

    void advance(float dt) { house_.advance(dt); }
    /// Loaded, not hidden and not destroyed.
    bool onScreen() const { return !hidden_ && house_.state() == HouseAd::State::Loaded; }
    bool hidden() const { return hidden_; }
    const HouseAd& house() const { return house_; }

private:
    std::string adUnitId_;
    AdSize size_;
    Position position_;
    DesktopAdsConfig config_;
    HouseAd house_;
    bool hidden_ = false;
};
