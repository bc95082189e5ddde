#pragma once
// The mobile advertising SDK as the game sees it: makes interstitials and banners, holds the one
// rewarded video and the mediation test suite, and knows the device's scale factor.
// Main thread only, except MediationTestSuite::show.
#include "platform/ads/BannerView.h"

#include <memory>
#include <string>

class InterstitialAd;
class MediationTestSuite;
class RewardedVideoAd;

class AdSdk {
public:
    virtual ~AdSdk() = default;

    /// A new, unloaded interstitial. The caller owns it; the SDK forgets it once released.
    virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) = 0;
    /// A new, unloaded banner; nothing shows until it is loaded. The caller owns it.
    virtual std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size,
                                                     BannerView::Position position) = 0;
    /// Lives as long as the SDK.
    virtual RewardedVideoAd& rewardedVideo() = 0;
    /// Lives as long as the SDK.
    virtual MediationTestSuite& mediationTestSuite() = 0;
    /// Screen pixels per density-independent unit.
    virtual float deviceScale() const = 0;
};
