#include "support/GameTest.h"

#include "ads/Admob.h"
#include "platform/ads/FakeBannerView.h"
#include "platform/ads/FakeInterstitialAd.h"
#include "platform/ads/FakeRewardedVideoAd.h"
#include "platform/core/Log.h"

#include <vector>

namespace {
class AdmobTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Admob::Config config;
        config.androidBannerId = "banner-unit";
        config.androidInterstitialId = "interstitial-unit";
        config.androidVideoId = videoId;
        Admob::Init(config);
        admob = Admob::instance.get();
        step();  // the first frame requests the interstitial
    }
    /// The current interstitial has loaded.
    void loaded() { ads().lastInterstitial()->completeLoad(); }
    Admob* admob = nullptr;
    std::string videoId;  // none: no rewarded video
};

class AdmobVideoTest : public AdmobTest {
protected:
    AdmobVideoTest() { videoId = "video-unit"; }
};
}  // namespace

// Every call adds its increment to times; an interstitial shows once the sum reaches the threshold
// of 2 and one is loaded, and the count then returns to 0.
TEST_F(AdmobTest, TheCounterShowsAtTheThreshold) {
    struct Case {
        const char* name;
        std::vector<int> increments;
        std::vector<bool> loadedBefore;  // per call: is an interstitial loaded
        std::vector<int> shownAfter;     // interstitials shown after each call
        int times;                       // the count at the end
    };
    // In the last case the count goes 1, 2, 3: the second call reaches the threshold with nothing
    // loaded, so the count is kept and the third call shows.
    const Case cases[] = {
        {"1 and 1 show on the second", {1, 1}, {true, true}, {0, 1}, 0},
        {"2 shows at once", {2}, {true}, {1}, 0},
        {"the count starts again after a show", {2, 1}, {true, true}, {1, 1}, 1},
        {"not loaded keeps the count; the next call shows",
         {1, 1, 1},
         {false, false, true},
         {0, 0, 1},
         0},
    };
    for (const Case& c : cases) {
        // A positive threshold also requests a new interstitial, so each case begins with one that
        // has not loaded.
        admob->setTimesToShowInterstitial(2);
        admob->times = 0;
        int shown = 0;
        for (std::size_t i = 0; i < c.increments.size(); ++i) {
            // Fetched anew for each call, because closing an interstitial puts another in its
            // place.
            FakeInterstitialAd* ad = ads().lastInterstitial();
            if (c.loadedBefore[i] && !ad->loaded) ad->completeLoad();
            const int before = ad->showCount;
            admob->ShowInterstitial(c.increments[i]);
            // Counted as a difference on this one ad, since each new ad has a counter of its own.
            shown += ad->showCount - before;
            EXPECT_EQ(shown, c.shownAfter[i]) << c.name << " call " << i;
            if (ad->onScreen) ad->close();  // closing requests the next one
        }
        EXPECT_EQ(admob->times, c.times) << c.name;
    }
}

TEST_F(AdmobTest, TheThresholdSetterRequestsOnlyForPositiveValues) {
    // Compared with a starting count, because the fixture has already caused a request.
    const std::size_t before = ads().count("createInterstitial");
    admob->setTimesToShowInterstitial(0);
    EXPECT_EQ(admob->timesToShowInterstitial, 1);
    EXPECT_EQ(ads().count("createInterstitial"), before);
    // The threshold is 1 already, yet a request follows: the argument decides, not a change of
    // value.
    admob->setTimesToShowInterstitial(1);
    EXPECT_EQ(admob->timesToShowInterstitial, 1);
    EXPECT_EQ(ads().count("createInterstitial"), before + 1);
    admob->setTimesToShowInterstitial(3);
    EXPECT_EQ(admob->timesToShowInterstitial, 3);
}

TEST_F(AdmobTest, AClosedInterstitialIsReplacedAtOnce) {
    FakeInterstitialAd* first = ads().lastInterstitial();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->loading);
    EXPECT_EQ(first->adUnitId(), "interstitial-unit");
    first->completeLoad();
    admob->ShowInterstitial(1);
    first->close();
    EXPECT_TRUE(first->destroyed);
    EXPECT_NE(ads().lastInterstitial(), first);
    EXPECT_TRUE(ads().lastInterstitial()->loading);
}

TEST_F(AdmobTest, FailedLoadsAreTriedAgainAfterADelayThatGrowsUntilOneLoads) {
    int failureLines = 0;
    Log::setSink([&](LogLevel, const std::string& line) {
        failureLines += line.find("interstitial failed to load") != std::string::npos;
    });
    // Seconds of game time from each failure to the next request.
    const float delays[] = {2, 4, 8, 16, 32, 64, 128, 256, 300, 300};
    for (float delay : delays) {
        FakeInterstitialAd* failing = ads().lastInterstitial();
        failing->failLoad();
        EXPECT_TRUE(failing->destroyed);
        advance(delay - 0.1f);
        EXPECT_EQ(ads().lastInterstitial(), failing) << "requested before " << delay << " s";
        advance(0.2f);
        ASSERT_NE(ads().lastInterstitial(), failing) << "not requested after " << delay << " s";
        EXPECT_TRUE(ads().lastInterstitial()->loading);
    }
    EXPECT_EQ(failureLines, 1);
    admob->ShowInterstitial(2);  // nothing loaded: nothing shown, nothing requested
    EXPECT_TRUE(ads().lastInterstitial()->loading);

    // One loads and is shown; after its close the next streak starts from 2 s, on a line of its
    // own.
    ads().lastInterstitial()->completeLoad();
    admob->ShowInterstitial(2);
    ads().lastInterstitial()->close();
    FakeInterstitialAd* next = ads().lastInterstitial();
    next->failLoad();
    advance(2.1f);
    EXPECT_NE(ads().lastInterstitial(), next);
    EXPECT_EQ(failureLines, 2);

    // A request made meanwhile replaces the retry that was waiting.
    ads().lastInterstitial()->failLoad();
    admob->setTimesToShowInterstitial(2);
    const std::size_t requests = ads().count("createInterstitial");
    advance(10);
    EXPECT_EQ(ads().count("createInterstitial"), requests);
    Log::setSink({});
}

TEST_F(AdmobVideoTest, AFailedRewardedVideoIsTriedAgainAfterAGrowingDelay) {
    FakeRewardedVideoAd& video = ads().fakeRewardedVideo();
    ASSERT_EQ(video.loadCount, 1);
    for (const auto& [delay, loads] : {std::pair{2.f, 2}, {4.f, 3}, {8.f, 4}}) {
        video.failLoad();
        advance(delay - 0.1f);
        EXPECT_EQ(video.loadCount, loads - 1) << delay;
        advance(0.2f);
        EXPECT_EQ(video.loadCount, loads) << delay;
    }
    // One that loads and is watched: closing it loads the next at once, and the delays start over.
    video.completeLoad();
    admob->ShowRewardBasedVideo();
    video.close();
    EXPECT_EQ(video.loadCount, 5);
    video.failLoad();
    advance(2.1f);
    EXPECT_EQ(video.loadCount, 6);
}

TEST_F(AdmobTest, EveryRequestIsChildDirected) {
    // Together with the interstitial from the fixture and the retry after the failed load, this
    // covers the banner, video and interstitial requests.
    admob->ShowBanner();
    admob->RequestRewardBasedVideo();
    ads().lastInterstitial()->failLoad();
    ASSERT_GE(ads().requests.size(), 3u);
    for (const AdRequest& request : ads().requests) {
        EXPECT_EQ(request.childDirectedTreatment(), std::optional<bool>(true));
        EXPECT_EQ(request.testDevices(), std::vector<std::string>{"SIMULATOR"});
        EXPECT_EQ(request.keywords(), std::vector<std::string>{"game"});
        EXPECT_EQ(request.gender(), AdRequest::Gender::Unknown);
        EXPECT_EQ(request.extras().at("color_bg"), "9B30FF");
    }
}

TEST_F(AdmobTest, TheBannerSitsTopRightTwoFifthsWide) {
    engine().setScreenSize({2400, 1080});
    ads().scale = 2.75f;
    EXPECT_EQ(ads().lastBanner(), nullptr);
    admob->hideBannerAdmob();  // nothing to hide yet
    admob->ShowBanner();
    FakeBannerView* banner = ads().lastBanner();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->position(), BannerView::Position::TopRight);
    // 2400 / 2.75 is about 872.7 density-independent units, and two fifths of that is 349.09, cut
    // to 349.
    EXPECT_EQ(banner->size(), AdSize::currentOrientationAnchoredAdaptive(349));  // 2400/2.75*2/5
    banner->completeLoad();
    admob->hideBannerAdmob();
    EXPECT_FALSE(banner->onScreen());
    admob->showBannerAdmob();
    EXPECT_TRUE(banner->onScreen());
    // Still one load: hiding and showing again reuse the same banner, while HideBanner below
    // destroys it.
    EXPECT_EQ(banner->loadCount, 1);
    admob->HideBanner();
    EXPECT_TRUE(banner->destroyed);
}
