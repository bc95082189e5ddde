/*
 * Drives the desktop ad SDK with simulated time and input, and checks load timing, events,
 * overlays and layout. The fixture's loads take kDelay seconds, so a test calls loadAd, advances
 * past the delay, shows the ad and reads the result from sdk_->screen() and from counters in its
 * handlers. A shown interstitial is on the screen state at once, but the closed and dismissed
 * events are queued, so tests step before they count them. Log lines are collected through a sink
 * to check what each request reports.
 */
#include "platform/ads/AdRequest.h"
#include "platform/ads/DesktopAdSdk.h"
#include "platform/ads/DesktopBannerView.h"
#include "platform/ads/DesktopInterstitialAd.h"
#include "platform/ads/DesktopMediationTestSuite.h"
#include "platform/ads/DesktopRewardedVideoAd.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedVideoAd.h"
#include "platform/core/Log.h"
#include "support/EngineTest.h"

#include <algorithm>
#include <mutex>
#include <thread>

namespace {

constexpr float kDelay = 0.5f;
const Vec2i kScreen{1280, 720};
constexpr float kScale = 2.f;

AdRequest childRequest() {
    return AdRequest::Builder().addKeyword("game").tagForChildDirectedTreatment(true).build();
}

class DesktopAdSdkTest : public EngineTest {
protected:
    void onEngineCreated(Engine& engine) override {
        // The sink holds this, so TearDown has to remove it before the fixture goes away. The
        // mutex keeps the list whole if a line is logged from another thread while a test counts.
        Log::setSink([this](LogLevel, const std::string& line) {
            std::lock_guard lock(logMutex_);
            log_.push_back(line);
        });
        DesktopAdsConfig config;
        config.loadDelay = kDelay;
        // The flag is read once, here, so a derived fixture has to set it before it calls this
        // method.
        config.failEveryLoad = failEveryLoad_;
        config.deviceScale = kScale;
        config.rewardAfterSeconds = 1.f;
        config.rewardType = "coins";
        config.rewardAmount = 3;
        sdk_ = &engine.addSystem(std::make_unique<DesktopAdSdk>(config, engine.mainThread()));
    }
    void TearDown() override {
        Log::setSink({});
        EngineTest::TearDown();
    }

    // Counts lines that contain the text anywhere, so a short part such as "unit/" finds an id in
    // whatever message it appears.
    std::size_t logCount(const std::string& part) {
        std::lock_guard lock(logMutex_);
        return static_cast<std::size_t>(
            std::count_if(log_.begin(), log_.end(),
                          [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }
    /// One frame in which a finger goes down at `p` (screen pixels).
    void tapFrame(Vec2 p) {
        // The finger goes down in one frame and up in the next, so a tap runs two engine frames.
        // Both use the same finger id, which makes them one touch.
        engine().frame([&](Input& in) {
            in.fingerDown(77, p);
            return true;
        });
        engine().frame([&](Input& in) {
            in.fingerUp(77, p);
            return true;
        });
    }
    void backFrame() {
        engine().frame([](Input& in) {
            in.backKey();
            return true;
        });
    }
    // Taken from the layout function itself with the fixture's screen and scale, so the taps still
    // hit the control if its size or place changes.
    Vec2 closeControlCentre() const {
        const auto r = DesktopAdLayout::closeControl(kScreen, kScale);
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    bool failEveryLoad_ = false;
    DesktopAdSdk* sdk_ = nullptr;
    std::mutex logMutex_;
    std::vector<std::string> log_;
};

TEST_F(DesktopAdSdkTest, InterstitialLoadsShowsAndClosesOnTheCloseControl) {
    auto ad = sdk_->createInterstitial("unit/interstitial");
    int closed = 0;
    ad->setOnAdClosed([&] { ++closed; });
    ad->setOnAdFailedToLoad([](const std::string& m) { ADD_FAILURE() << "failed: " << m; });
    ad->loadAd(childRequest());

    // 0.4 s is short of the 0.5 s delay; the next 0.2 s brings the total to 0.6 s and completes
    // the load.
    advance(kDelay - 0.1f);
    EXPECT_FALSE(ad->isLoaded());
    advance(0.2f);
    ASSERT_TRUE(ad->isLoaded());

    ad->show();
    // Showing spends the loaded ad: another show would need another load.
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_EQ(sdk_->screen(kScreen).fullScreen, DesktopAdSdk::Screen::FullScreen::Interstitial);

    tapFrame({100, 100});  // outside the close control: the ad stays
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(sdk_->screen(kScreen).fullScreen, DesktopAdSdk::Screen::FullScreen::Interstitial);

    tapFrame(closeControlCentre());
    EXPECT_EQ(sdk_->screen(kScreen).fullScreen, DesktopAdSdk::Screen::FullScreen::None);
    // The overlay is already gone, but its closed event is delivered by a later step. The five
    // further steps show that it is not sent twice.
    step();
    EXPECT_EQ(closed, 1);
    step(5);
    EXPECT_EQ(closed, 1);
}

namespace {
/// Counts the touches the game sees in its update.
struct TouchCounter : Component {
    int seen = 0;
    // Adds up touches frame by frame, so one finger seen in two frames counts as 2.
    void update() override { seen += Input::touchCount(); }
};
}  // namespace

TEST_F(DesktopAdSdkTest, TapsOnAFullScreenAdNeverReachTheGame) {
    auto* counter = Object::create("game")->addComponent<TouchCounter>();
    auto ad = sdk_->createInterstitial("unit/interstitial");
    ad->loadAd(childRequest());
    advance(kDelay + 0.1f);
    ad->show();
    tapFrame(closeControlCentre());
    // Neither the down frame nor the up frame of the closing tap shows a touch to the game, so it
    // never receives half of a gesture that began on the ad.
    EXPECT_EQ(counter->seen, 0);
    tapFrame({100, 100});  // the ad is gone: the game has the screen again
    // One touch in the down frame plus one in the up frame.
    EXPECT_EQ(counter->seen, 2);
}

TEST_F(DesktopAdSdkTest, ShowBeforeLoadedShowsNothing) {
    auto ad = sdk_->createInterstitial("unit/interstitial");
    ad->loadAd(childRequest());
    ad->show();
    EXPECT_EQ(sdk_->screen(kScreen).fullScreen, DesktopAdSdk::Screen::FullScreen::None);
    // The load requested before the early show is still running and completes on time.
    advance(kDelay + 0.1f);
    EXPECT_TRUE(ad->isLoaded());  // the early show did not spend it
}

TEST_F(DesktopAdSdkTest, EmptyUnitIdFailsToLoadAfterTheDelay) {
    auto ad = sdk_->createInterstitial("");
    std::vector<std::string> failures;
    ad->setOnAdFailedToLoad([&](const std::string& m) { failures.push_back(m); });
    ad->loadAd(childRequest());
    EXPECT_TRUE(failures.empty());  // never inside the load call
    // A failure keeps the same timing as a success: nothing after 0.4 s, exactly one message by
    // 0.6 s.
    advance(kDelay - 0.1f);
    EXPECT_TRUE(failures.empty());
    advance(0.2f);
    EXPECT_EQ(failures, std::vector<std::string>{"no ad unit id"});
    EXPECT_FALSE(ad->isLoaded());
}

TEST_F(DesktopAdSdkTest, RefreshFromTheFailedHandlerDoesNotReenter) {
    // What the game's wrapper does: on failure, destroy and request a new one at once.
    std::vector<std::shared_ptr<InterstitialAd>> made;
    int failures = 0;
    // A std::function, because the failure handler has to call the same request again. It and the
    // handlers capture by reference, so all of it must stay in scope while time advances.
    std::function<void()> request = [&] {
        made.push_back(sdk_->createInterstitial(""));
        made.back()->setOnAdFailedToLoad([&](const std::string&) {
            ++failures;
            // back() is still the ad whose handler is running, since the new one is added only by
            // the request() below. The vector keeps destroyed ads alive, so no ad is freed inside
            // its own callback.
            made.back()->destroy();
            request();
        });
        made.back()->loadAd(childRequest());
    };
    request();
    // 1.7 s in all: the loads fail at about 0.5, 1.0 and 1.5 s, and the fourth would be due at
    // about 2.0 s. Hence three failures but four ads made. A handler that ran inside loadAd would
    // recurse without end instead.
    advance(kDelay * 3 + 0.2f);
    EXPECT_EQ(failures, 3);
    EXPECT_EQ(made.size(), 4u);
}

TEST_F(DesktopAdSdkTest, NoEventAfterDestroy) {
    auto failing = sdk_->createInterstitial("");
    auto closing = sdk_->createInterstitial("unit/interstitial");
    int events = 0;
    failing->setOnAdFailedToLoad([&](const std::string&) { ++events; });
    closing->setOnAdClosed([&] { ++events; });
    failing->loadAd(childRequest());
    closing->loadAd(childRequest());
    // Destroyed while its load is still pending, so the failure that falls due during the advance
    // has to be dropped.
    failing->destroy();
    advance(kDelay + 0.1f);
    closing->show();
    // Closed by a direct call rather than a tap, because a tap runs frames and could deliver the
    // event before destroy().
    static_cast<DesktopInterstitialAd&>(*closing).close();  // closed is queued...
    closing->destroy();                                     // ...and dropped
    step(3);
    EXPECT_EQ(events, 0);
}

class DesktopAdSdkFailingTest : public DesktopAdSdkTest {
protected:
    void onEngineCreated(Engine& engine) override {
        // Set before the base method, which copies the flag into the SDK's config.
        failEveryLoad_ = true;
        DesktopAdSdkTest::onEngineCreated(engine);
    }
};

TEST_F(DesktopAdSdkFailingTest, EveryLoadFailsWhenSetTo) {
    auto ad = sdk_->createInterstitial("unit/interstitial");
    auto& video = sdk_->rewardedVideo();
    int failures = 0;
    ad->setOnAdFailedToLoad([&](const std::string&) { ++failures; });
    video.setOnAdFailedToLoad([&](const std::string&) { ++failures; });
    // Both unit ids are filled in, so the failures can come only from the failEveryLoad setting.
    ad->loadAd(childRequest());
    video.loadAd(childRequest(), "unit/video");
    advance(kDelay + 0.1f);
    EXPECT_EQ(failures, 2);
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_FALSE(video.isLoaded());
}

TEST_F(DesktopAdSdkTest, BannerAtTopRightKeepsItselfThroughHideAndShow) {
    const AdSize size = AdSize::currentOrientationAnchoredAdaptive(256);  // 256 x 50 dp
    auto banner = sdk_->createBanner("unit/banner", size, BannerView::Position::TopRight);
    banner->loadAd(childRequest());
    EXPECT_TRUE(sdk_->screen(kScreen).banners.empty());
    // No show() is needed: a banner appears by itself once its load completes.
    advance(kDelay + 0.1f);

    // 256x50 dp at scale 2 is 512x100 pixels, which puts the lower left corner at (768, 620).
    const DesktopAdLayout::Rect expected{1280 - 512, 720 - 100, 512, 100};  // scale 2
    ASSERT_EQ(sdk_->screen(kScreen).banners.size(), 1u);
    EXPECT_EQ(sdk_->screen(kScreen).banners[0], expected);

    banner->hide();
    EXPECT_TRUE(sdk_->screen(kScreen).banners.empty());
    banner->show();
    ASSERT_EQ(sdk_->screen(kScreen).banners.size(), 1u);
    EXPECT_EQ(sdk_->screen(kScreen).banners[0], expected);
    auto& desktop = static_cast<DesktopBannerView&>(*banner);
    EXPECT_EQ(desktop.house().loadCount(), 1);  // shown again without a new load
    EXPECT_EQ(logCount("banner load requested"), 1u);

    // Destroying is final: a later show() does not bring the banner back.
    banner->destroy();
    banner->show();
    EXPECT_TRUE(sdk_->screen(kScreen).banners.empty());
}

TEST_F(DesktopAdSdkTest, BannerPlacementFollowsItsPosition) {
    using P = BannerView::Position;
    const AdSize size{100, 50};
    const Vec2i screen{1000, 500};
    struct Case {
        P position;
        float x, y;
    };
    // At scale 2 the banner is 200x100 pixels. On the 1000x500 screen, right means x = 1000 - 200
    // = 800, top means y = 500 - 100 = 400, and centred means x = (1000 - 200) / 2 = 400 and y =
    // (500 - 100) / 2 = 200.
    for (const Case& c :
         {Case{P::TopRight, 800, 400}, Case{P::TopLeft, 0, 400}, Case{P::Top, 400, 400},
          Case{P::Bottom, 400, 0}, Case{P::BottomRight, 800, 0}, Case{P::Center, 400, 200}}) {
        const auto r = DesktopAdLayout::banner(size, c.position, 2.f, screen);
        EXPECT_EQ(r, (DesktopAdLayout::Rect{c.x, c.y, 200, 100})) << static_cast<int>(c.position);
    }
}

TEST_F(DesktopAdSdkTest, EveryRequestLogsItsChildDirectedFlag) {
    auto interstitial = sdk_->createInterstitial("unit/interstitial");
    auto banner = sdk_->createBanner("unit/banner", {320, 50}, BannerView::Position::TopRight);
    interstitial->loadAd(childRequest());
    banner->loadAd(AdRequest::Builder().tagForChildDirectedTreatment(false).build());
    // The flag has three states. This request never calls the tag method, so it logs
    // "unspecified", which differs from an explicit false.
    sdk_->rewardedVideo().loadAd(AdRequest::Builder().build(), "unit/video");
    interstitial->loadAd(childRequest());  // a repeated load logs again
    sdk_->mediationTestSuite().setAdRequest(childRequest());
    sdk_->mediationTestSuite().show();
    // The suite opens, and logs its line, in a step and not inside show().
    step();

    EXPECT_EQ(logCount("interstitial load requested, child-directed treatment: true"), 2u);
    EXPECT_EQ(logCount("banner load requested, child-directed treatment: false"), 1u);
    EXPECT_EQ(logCount("rewarded video load requested, child-directed treatment: unspecified"), 1u);
    EXPECT_EQ(logCount("mediation test suite opened, child-directed treatment: true"), 1u);
    EXPECT_EQ(logCount("unit/"), 0u);  // unit ids belong to the publisher's account
}

TEST_F(DesktopAdSdkTest, RewardedVideoPaysOutAfterItsTimeOnScreen) {
    auto& video = sdk_->rewardedVideo();
    std::vector<std::string> events;
    video.setOnAdRewarded([&](const std::string& type, double amount) {
        // The cast makes the amount read "3"; std::to_string on the double would give "3.000000".
        events.push_back("rewarded " + type + " " + std::to_string(static_cast<int>(amount)));
    });
    video.setOnAdClosed([&] { events.push_back("closed"); });
    video.setOnAdLeftApplication([&] { events.push_back("left"); });

    video.loadAd(childRequest(), "unit/video");
    advance(kDelay + 0.1f);
    ASSERT_TRUE(video.isLoaded());
    video.show();
    // A tap outside the close control counts as leaving the application and does not close the
    // video.
    tapFrame({300, 300});  // on the video itself
    // Passes the 1 s set as rewardAfterSeconds, so the reward is due before the close. The
    // expected order is left, rewarded, closed.
    advance(1.1f);
    tapFrame(closeControlCentre());
    step();
    EXPECT_EQ(events, (std::vector<std::string>{"left", "rewarded coins 3", "closed"}));

    // Loaded again and closed early: no reward.
    events.clear();
    video.loadAd(childRequest(), "unit/video");
    advance(kDelay + 0.1f);
    video.show();
    advance(0.5f);
    tapFrame(closeControlCentre());
    // Runs well past the reward time after the close, to show that the reward does not arrive late
    // either.
    advance(2.f);
    EXPECT_EQ(events, std::vector<std::string>{"closed"});
}

TEST_F(DesktopAdSdkTest, TestSuiteOpensFromAnotherThreadListsUnitsAndClosesOnATap) {
    auto interstitial = sdk_->createInterstitial("unit/interstitial");
    auto banner = sdk_->createBanner("", {320, 50}, BannerView::Position::TopRight);
    interstitial->loadAd(childRequest());
    banner->loadAd(childRequest());
    advance(kDelay + 0.1f);
    // The banner's first load has finished by now; this second one is still pending when the suite
    // opens, which gives the "loading" line beside the interstitial's "loaded".
    banner->loadAd(childRequest());

    auto& suite = sdk_->mediationTestSuite();
    int dismissed = 0;
    suite.setOnDismissed([&] { ++dismissed; });
    // Joined before the checks, so show() has returned and only the main thread's step is still to
    // come.
    std::thread ui([&] { suite.show(); });
    ui.join();
    EXPECT_FALSE(sdk_->desktopTestSuite().visible());  // opens on the main thread
    step();
    const auto screen = sdk_->screen(kScreen);
    ASSERT_TRUE(screen.testSuite);
    // One line for each ad unit, in the order in which the ads were created, with a placeholder
    // where the id is empty.
    EXPECT_EQ(screen.testSuiteLines,
              (std::vector<std::string>{"Interstitial  unit/interstitial  loaded",
                                        "Banner  (no unit id)  loading"}));

    tapFrame({10, 10});
    EXPECT_FALSE(sdk_->screen(kScreen).testSuite);
    step();
    EXPECT_EQ(dismissed, 1);
    EXPECT_TRUE(interstitial->isLoaded());  // the tap went to the suite only
}

TEST(DesktopAdLayout, TheCloseControlIsAThumbWideWithRoomAroundIt) {
    struct Case {
        Vec2i screen;
        float deviceScale;
        float minSide;  // 48 dp in this screen's pixels
    };
    // The minimum side is 48 dp times the effective scale. For a 2400x1080 screen with a stated
    // scale of 1 that is 48 * 2.57, about 123 pixels, so the layout must not rely on a stated
    // scale that is too small for the screen. At 1280x720 and scale 2 it is 96.
    const Case cases[] = {
        {{2400, 1080}, 1.f, 48 * 2.57f},  // a 6.4-inch phone whose desktop scale says 1
        {{2520, 1080}, 1.f, 48 * 2.57f},
        {{1280, 720}, 2.f, 48 * 2.f},
        {{320, 240}, 1.f, 48.f},
    };
    for (const Case& c : cases) {
        const auto control = DesktopAdLayout::closeControl(c.screen, c.deviceScale);
        const auto area = DesktopAdLayout::closeTouchArea(c.screen, c.deviceScale);
        const float gap = control.width / 4;
        EXPECT_GE(control.width, c.minSide) << c.screen.x;
        EXPECT_EQ(control.width, control.height) << c.screen.x;
        // In the top right corner, clear of the edges, and a tap just beside it still closes.
        EXPECT_GE(control.x - area.x, gap) << c.screen.x;
        EXPECT_GE(control.y - area.y, gap) << c.screen.x;
        // The touch area reaches the screen's right and top edges although the visible control
        // keeps a gap of at least a quarter of its width.
        EXPECT_EQ(area.x + area.width, float(c.screen.x)) << c.screen.x;
        EXPECT_EQ(area.y + area.height, float(c.screen.y)) << c.screen.x;
        // Tightest on the 320-pixel screen: the area must stay below about 106.7 pixels yet hold a
        // control of at least 48 and a gap of at least 12.
        EXPECT_LT(area.width, float(c.screen.x) / 3) << c.screen.x;  // a corner, not a side
    }
}

TEST_F(DesktopAdSdkTest, TheBackKeyClosesTheTopmostOverlayAndNeverReachesTheGame) {
    struct BackCounter : Component {
        int seen = 0;
        // The bool adds 1 for each frame in which the game sees the key go down.
        void update() override { seen += Input::getBackDown(); }
    };
    auto* counter = Object::create("game")->addComponent<BackCounter>();
    auto ad = sdk_->createInterstitial("unit/interstitial");
    int closed = 0, dismissed = 0;
    ad->setOnAdClosed([&] { ++closed; });
    sdk_->mediationTestSuite().setOnDismissed([&] { ++dismissed; });
    ad->loadAd(childRequest());
    advance(kDelay + 0.1f);
    ad->show();
    sdk_->mediationTestSuite().show();
    // Lets the suite open, so that both overlays are up before the first key press.
    step();

    backFrame();  // the suite is over the ad: it goes first
    step();
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(sdk_->screen(kScreen).fullScreen, DesktopAdSdk::Screen::FullScreen::Interstitial);
    // With the suite gone the ad is topmost, so the same key now closes it. Each press closes one
    // overlay only.
    backFrame();
    step();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(sdk_->screen(kScreen).empty());
    EXPECT_EQ(counter->seen, 0);

    backFrame();  // nothing over the game: the game has the key
    EXPECT_EQ(counter->seen, 1);
}

}  // namespace
