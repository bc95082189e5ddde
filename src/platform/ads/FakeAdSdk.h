#pragma once
// Scriptable test double of the ad SDK. It records every call in `calls` ("createInterstitial",
// "interstitial.loadAd", "banner.hide", "rewardedVideo.show", "testSuite.show", ...) and keeps
// every ad it made (so the test can reach them after the game released them). Loads stay
// pending until the test resolves them (FakeInterstitialAd::completeLoad / failLoad, or all
// at once below), unless `loadsSucceedAtOnce` is set. Events fire synchronously when the test
// fires them, on the test's thread, which stands for the main thread.
// The SDK must outlive the ads it made.
#include "platform/ads/AdRequest.h"
#include "platform/ads/AdSdk.h"

#include <memory>
#include <string>
#include <vector>

class FakeBannerView;
class FakeInterstitialAd;
class FakeMediationTestSuite;
class FakeRewardedVideoAd;

class FakeAdSdk : public AdSdk {
public:
    FakeAdSdk();
    ~FakeAdSdk() override;

    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) override;
    std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size,
                                             BannerView::Position position) override;
    RewardedVideoAd& rewardedVideo() override;
    MediationTestSuite& mediationTestSuite() override;
    float deviceScale() const override { return scale; }

    // --- script ---
    float scale = 1.f;
    /// Loads succeed inside loadAd (nothing fires: a successful load raises no event).
    bool loadsSucceedAtOnce = false;
    /// Resolves every pending load of every ad; failures fire their events.
    void completePendingLoads();
    void failPendingLoads(const std::string& message = "No fill");

    // --- record ---
    std::vector<std::string> calls;
    /// Every request handed to a load or to the test suite, in call order.
    std::vector<AdRequest> requests;
    std::vector<std::shared_ptr<FakeInterstitialAd>> interstitials;
    std::vector<std::shared_ptr<FakeBannerView>> banners;
    FakeRewardedVideoAd& fakeRewardedVideo() { return *rewarded_; }
    FakeMediationTestSuite& fakeTestSuite() { return *suite_; }
    /// The last interstitial made, or nullptr.
    FakeInterstitialAd* lastInterstitial() const;
    FakeBannerView* lastBanner() const;
    std::size_t count(const std::string& call) const;

    /// Used by the fake ads.
    void record(std::string call) { calls.push_back(std::move(call)); }
    void recordRequest(const AdRequest& request) { requests.push_back(request); }

private:
    std::unique_ptr<FakeRewardedVideoAd> rewarded_;
    std::unique_ptr<FakeMediationTestSuite> suite_;
};
