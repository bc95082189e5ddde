/*
 * Builds fake ads, hands them out and keeps a shared reference to each, so bulk resolution and the
 * last-ad accessors still reach ads the game has let go of. The rewarded video and the test suite
 * are single objects made with the SDK. Every fake gets a reference back to this object, through
 * which it adds to the shared record.
 */
#include "platform/ads/FakeAdSdk.h"

#include "platform/ads/FakeBannerView.h"
#include "platform/ads/FakeInterstitialAd.h"
#include "platform/ads/FakeMediationTestSuite.h"
#include "platform/ads/FakeRewardedVideoAd.h"

#include <algorithm>

FakeAdSdk::FakeAdSdk()
    : rewarded_(std::make_unique<FakeRewardedVideoAd>(*this)),
      suite_(std::make_unique<FakeMediationTestSuite>(*this)) {}

FakeAdSdk::~FakeAdSdk() = default;

std::shared_ptr<InterstitialAd> FakeAdSdk::createInterstitial(const std::string& adUnitId) {
    record("createInterstitial");
    interstitials.push_back(std::make_shared<FakeInterstitialAd>(*this, adUnitId));
    return interstitials.back();
}

std::shared_ptr<BannerView> FakeAdSdk::createBanner(const std::string& adUnitId, AdSize size,
                                                    BannerView::Position position) {
    record("createBanner");
    banners.push_back(std::make_shared<FakeBannerView>(*this, adUnitId, size, position));
    return banners.back();
}

RewardedVideoAd& FakeAdSdk::rewardedVideo() { return *rewarded_; }

MediationTestSuite& FakeAdSdk::mediationTestSuite() { return *suite_; }

void FakeAdSdk::completePendingLoads() {
    // Copies: a handler may create new ads while we walk.
    for (auto ad : std::vector(interstitials)) ad->completeLoad();
    for (auto ad : std::vector(banners)) ad->completeLoad();
    rewarded_->completeLoad();
}

void FakeAdSdk::failPendingLoads(const std::string& message) {
    // An ad whose failure handler loads it again keeps its new load, since the pass visits it
    // once. A banner that the handler creates and loads is still failed, as the banner copy is
    // taken later.
    for (auto ad : std::vector(interstitials)) ad->failLoad(message);
    for (auto ad : std::vector(banners)) ad->failLoad();
    rewarded_->failLoad(message);
}

FakeInterstitialAd* FakeAdSdk::lastInterstitial() const {
    return interstitials.empty() ? nullptr : interstitials.back().get();
}

FakeBannerView* FakeAdSdk::lastBanner() const {
    return banners.empty() ? nullptr : banners.back().get();
}

std::size_t FakeAdSdk::count(const std::string& call) const {
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
}
