/*
 * Checks a fake ad SDK in which things happen when the test says so. Loads stay pending until the
 * test completes or fails them, unless loadsSucceedAtOnce is set, and closing, rewarding and
 * leaving the application are calls on the fake ads. There is no engine and no clock: handlers run
 * inside the call that triggers them, so the effect can be checked on the next line. Calls and
 * requests are kept in lists on the SDK for the test to read.
 */
#include "platform/ads/FakeAdSdk.h"
#include "platform/ads/FakeBannerView.h"
#include "platform/ads/FakeInterstitialAd.h"
#include "platform/ads/FakeMediationTestSuite.h"
#include "platform/ads/FakeRewardedVideoAd.h"

#include <gtest/gtest.h>

namespace {

AdRequest childRequest() { return AdRequest::Builder().tagForChildDirectedTreatment(true).build(); }

TEST(FakeAdSdk, InterstitialLoadShowCloseIsScriptedAndRecorded) {
    FakeAdSdk sdk;
    std::shared_ptr<InterstitialAd> ad = sdk.createInterstitial("unit/i");
    int closed = 0;
    ad->setOnAdClosed([&] { ++closed; });
    ad->loadAd(childRequest());
    EXPECT_FALSE(ad->isLoaded());
    ad->show();  // not loaded yet: recorded, nothing on screen
    sdk.completePendingLoads();
    ASSERT_TRUE(ad->isLoaded());
    ad->show();

    // showCount takes in only the show that put the ad on screen, so it is 1, while the list of
    // calls below holds both attempts.
    FakeInterstitialAd& fake = *sdk.lastInterstitial();
    EXPECT_TRUE(fake.onScreen);
    EXPECT_EQ(fake.showCount, 1);
    fake.close();
    EXPECT_EQ(closed, 1);
    fake.close();  // no longer on screen
    EXPECT_EQ(closed, 1);

    EXPECT_EQ(sdk.calls, (std::vector<std::string>{"createInterstitial", "interstitial.loadAd",
                                                   "interstitial.show", "interstitial.show"}));
    ASSERT_EQ(sdk.requests.size(), 1u);
    // The flag is an optional, so this comparison fails for an unset flag as well as for false.
    EXPECT_EQ(sdk.requests[0].childDirectedTreatment(), true);
    EXPECT_EQ(fake.adUnitId(), "unit/i");
}

TEST(FakeAdSdk, FailureHandlerMayReplaceTheAdWhileFailuresAreDelivered) {
    FakeAdSdk sdk;
    std::shared_ptr<InterstitialAd> current;
    std::vector<std::string> messages;
    std::function<void()> request = [&] {
        // Replacing current drops the test's own reference to the failed ad while that ad's
        // handler is still running. The SDK's interstitials list still holds it, and the checks
        // below read it from there.
        current = sdk.createInterstitial("unit/i");
        current->setOnAdFailedToLoad([&](const std::string& m) {
            messages.push_back(m);
            current->destroy();
            request();
        });
        current->loadAd(childRequest());
    };
    request();
    // Only loads pending at the time of the call may fail. The handler starts a new load during
    // delivery; if that one were failed in the same pass, it would request another and the pass
    // would not end.
    sdk.failPendingLoads("offline");
    EXPECT_EQ(messages, std::vector<std::string>{"offline"});  // the new ad is still pending
    EXPECT_EQ(sdk.interstitials.size(), 2u);
    EXPECT_TRUE(sdk.interstitials[0]->destroyed);
    EXPECT_TRUE(sdk.interstitials[1]->loading);
    sdk.interstitials[0]->failLoad();  // destroyed ads raise nothing
    EXPECT_EQ(messages.size(), 1u);
}

TEST(FakeAdSdk, BannerHideShowKeepsTheSameLoadedBanner) {
    FakeAdSdk sdk;
    // loadAd now finishes by itself, so no call to completePendingLoads is needed before the
    // banner can be on screen.
    sdk.loadsSucceedAtOnce = true;
    auto banner = sdk.createBanner("unit/b", {320, 50}, BannerView::Position::TopRight);
    banner->loadAd(childRequest());
    banner->hide();
    EXPECT_FALSE(sdk.lastBanner()->onScreen());
    banner->show();
    EXPECT_TRUE(sdk.lastBanner()->onScreen());
    EXPECT_EQ(sdk.lastBanner()->loadCount, 1);
    EXPECT_EQ(sdk.banners.size(), 1u);
    EXPECT_EQ(sdk.count("banner.loadAd"), 1u);
    // Counts the explicit call after hide(); the banner's first appearance comes from the load and
    // adds no show to the list.
    EXPECT_EQ(sdk.count("banner.show"), 1u);
}

TEST(FakeAdSdk, RewardedVideoAndTestSuiteFireWhenTold) {
    FakeAdSdk sdk;
    std::vector<std::string> events;
    auto& video = sdk.rewardedVideo();
    video.setOnAdRewarded([&](const std::string& type, double amount) {
        events.push_back(type + " " + std::to_string(static_cast<int>(amount)));
    });
    video.setOnAdClosed([&] { events.push_back("closed"); });
    video.setOnAdLeftApplication([&] { events.push_back("left"); });
    video.setOnAdFailedToLoad([&](const std::string& m) { events.push_back("failed " + m); });

    video.loadAd(childRequest(), "unit/v");
    // The video is one object used again and again: after a failed load it takes a new one. Both
    // attempts count, which makes loadCount 2 at the end.
    sdk.fakeRewardedVideo().failLoad("no fill");
    video.loadAd(childRequest(), "unit/v");
    sdk.fakeRewardedVideo().completeLoad();
    video.show();
    sdk.fakeRewardedVideo().leaveApplication();
    sdk.fakeRewardedVideo().reward("coins", 5);
    sdk.fakeRewardedVideo().close();
    EXPECT_EQ(events, (std::vector<std::string>{"failed no fill", "left", "coins 5", "closed"}));
    EXPECT_EQ(sdk.fakeRewardedVideo().adUnitId, "unit/v");
    EXPECT_EQ(sdk.fakeRewardedVideo().loadCount, 2);

    auto& suite = sdk.mediationTestSuite();
    int dismissed = 0;
    suite.setAdRequest(AdRequest::Builder().build());
    suite.setOnDismissed([&] { ++dismissed; });
    suite.show();
    sdk.fakeTestSuite().dismiss();
    EXPECT_EQ(sdk.fakeTestSuite().showCount, 1);
    EXPECT_EQ(dismissed, 1);
    // The suite's request is recorded along with those of the ads and is the last one here.
    // Without a tag the flag must stay empty and not turn into false.
    EXPECT_EQ(sdk.requests.back().childDirectedTreatment(), std::nullopt);
}

}  // namespace
