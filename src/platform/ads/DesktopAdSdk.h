#pragma once
// The desktop ad SDK: house ads that stand in for the network's (see DesktopAdsConfig). Added
// to the engine as a system: each frame, after the sequences, it moves loads and rewarded-video
// time on with the game time and hands the frame's first tap and the back key to the ad
// overlays; it draws
// banners, the full-screen ad and the test suite in the render pass.
// Ads it makes are owned by the caller; the SDK only keeps weak references to drive and draw
// them. Main thread only, except mediationTestSuite().show().
#include "platform/ads/AdSdk.h"
#include "platform/ads/DesktopAdLayout.h"
#include "platform/ads/DesktopAdsConfig.h"
#include "platform/core/EngineSystem.h"

#include <memory>
#include <string>
#include <vector>

class DesktopAdPainter;
class DesktopBannerView;
class DesktopInterstitialAd;
class DesktopMediationTestSuite;
class DesktopRewardedVideoAd;
class MainThreadQueue;

class DesktopAdSdk : public AdSdk, public EngineSystem {
public:
    /// What the ads put on screen this frame.
    struct Screen {
        enum class FullScreen { None, Interstitial, RewardedVideo };
        std::vector<DesktopAdLayout::Rect> banners;  // in creation order
        FullScreen fullScreen = FullScreen::None;
        DesktopAdLayout::Rect closeControl;  // meaningful while fullScreen is not None
        float secondsToReward = 0;           // of the rewarded video on screen
        bool testSuite = false;
        std::vector<std::string> testSuiteLines;  // one line per ad unit
        bool fullScreenOrSuite() const { return fullScreen != FullScreen::None || testSuite; }
        bool empty() const {
            return banners.empty() && fullScreen == FullScreen::None && !testSuite;
        }
    };

    /// Overlay depth of the ads: above everything else the game draws.
    static constexpr int kOverlayDepth = -1'000'000;

    /// `mainThread` (the engine's queue) must outlive the SDK and every ad it makes.
    DesktopAdSdk(DesktopAdsConfig config, MainThreadQueue& mainThread);
    ~DesktopAdSdk() override;

    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) override;
    std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size,
                                             BannerView::Position position) override;
    RewardedVideoAd& rewardedVideo() override;
    MediationTestSuite& mediationTestSuite() override;
    float deviceScale() const override { return config_.deviceScale; }

    /// Runs before the game's input readers: taps on an overlay are taken from the frame.
    void earlyUpdate() override;
    void afterSequences() override;
    /// Queues the ads on screen as an overlay of the running RenderSystem, if there is one.
    void render() override;

    /// Moves every load and the rewarded video's time on screen on by `dt` seconds.
    void advance(float dt);
    /// A tap at a screen point (pixels, origin bottom left). The test suite takes any tap and
    /// closes; a full-screen ad closes on its close control. True when an overlay took the tap.
    bool tap(Vec2 screenPoint, Vec2i screenSize);
    /// The back key: closes the topmost overlay (the suite, else the full-screen ad) as its
    /// close control does. False when none is up.
    bool back();
    Screen screen(Vec2i screenSize) const;

    DesktopRewardedVideoAd& desktopRewardedVideo() { return *rewarded_; }
    DesktopMediationTestSuite& desktopTestSuite() { return *suite_; }

private:
    void prune();
    DesktopInterstitialAd* interstitialOnScreen() const;
    std::vector<std::string> unitLines() const;

    DesktopAdsConfig config_;
    MainThreadQueue& mainThread_;
    std::vector<std::weak_ptr<DesktopInterstitialAd>> interstitials_;
    std::vector<std::weak_ptr<DesktopBannerView>> banners_;
    std::shared_ptr<DesktopRewardedVideoAd> rewarded_;
    std::shared_ptr<DesktopMediationTestSuite> suite_;
    std::unique_ptr<DesktopAdPainter> painter_;  // made on the first frame with ads on screen
};
