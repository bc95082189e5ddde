/*
 * Runs the desktop ads through each frame: input goes to whatever overlay is up, loads and video
 * time move on, and a snapshot of what is visible is queued for drawing. Visibility is not stored
 * here; screen() works it out from the ads' own states each time it is asked. Input and drawing
 * follow the same precedence, an interstitial before the rewarded video, and the test suite takes
 * input ahead of both. Interstitials and banners are reached through weak references that must be
 * locked before use, while the rewarded video and the suite live as long as the SDK.
 */
#include "platform/ads/DesktopAdSdk.h"

#include "platform/ads/DesktopAdPainter.h"
#include "platform/ads/DesktopBannerView.h"
#include "platform/ads/DesktopInterstitialAd.h"
#include "platform/ads/DesktopMediationTestSuite.h"
#include "platform/ads/DesktopRewardedVideoAd.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/RenderSystem.h"

#include <algorithm>

// The rewarded video is built from config_, not from the parameter, which has been moved from by
// then. This relies on config_ being declared before rewarded_ in the class.
DesktopAdSdk::DesktopAdSdk(DesktopAdsConfig config, MainThreadQueue& mainThread)
    : config_(std::move(config)),
      mainThread_(mainThread),
      rewarded_(std::make_shared<DesktopRewardedVideoAd>(config_, mainThread)),
      suite_(std::make_shared<DesktopMediationTestSuite>(mainThread)) {
    Log::info("Ads: desktop house ads (load delay {} s{})", config_.loadDelay,
              config_.failEveryLoad ? ", every load fails" : "");
}

// Defined here because destroying painter_ needs the complete DesktopAdPainter, which the header
// only forward-declares.
DesktopAdSdk::~DesktopAdSdk() = default;

std::shared_ptr<InterstitialAd> DesktopAdSdk::createInterstitial(const std::string& adUnitId) {
    auto ad = std::make_shared<DesktopInterstitialAd>(adUnitId, config_, mainThread_);
    interstitials_.push_back(ad);
    return ad;
}

std::shared_ptr<BannerView> DesktopAdSdk::createBanner(const std::string& adUnitId, AdSize size,
                                                       BannerView::Position position) {
    auto ad = std::make_shared<DesktopBannerView>(adUnitId, size, position, config_, mainThread_);
    banners_.push_back(ad);
    return ad;
}

RewardedVideoAd& DesktopAdSdk::rewardedVideo() { return *rewarded_; }

MediationTestSuite& DesktopAdSdk::mediationTestSuite() { return *suite_; }

void DesktopAdSdk::earlyUpdate() {
    Engine& engine = Engine::current();
    Input& input = engine.input();
    // A full-screen ad or the test suite sits above the game: its taps and the back key never
    // reach the game.
    if (screen(engine.screenSize()).fullScreenOrSuite()) {
        if (input.backDown()) back();
        bool tapped = false;
        // Only the first touch that began this frame counts, so a second finger cannot dismiss the
        // suite and then act on the ad beneath it.
        for (const Touch& touch : input.frameTouches()) {
            if (touch.phase == TouchPhase::Began) {
                tap(touch.position, engine.screenSize());
                tapped = true;
                break;
            }
        }
        // The mouse is a fallback for frames in which no touch began, so a press reported as both
        // acts once.
        if (!tapped && input.mouseDown(0)) tap(input.mouse(), engine.screenSize());
        // Comes after the reads above, which need the frame's input, and also runs when the tap
        // has just closed the overlay.
        input.swallow();
    }
}

void DesktopAdSdk::afterSequences() { advance(Time::deltaTime()); }

void DesktopAdSdk::render() {
    RenderSystem* renderSystem = RenderSystem::find();
    if (!renderSystem) return;
    const Vec2i size = Engine::current().screenSize();
    // The overlay gets its own copy of this snapshot and the size, so it draws what was visible
    // now even if an ad changes state before it runs.
    Screen now = screen(size);
    if (now.empty()) return;
    if (!painter_) painter_ = std::make_unique<DesktopAdPainter>();
    // The overlay runs later in this frame, while the SDK (an engine system) is alive.
    renderSystem->queueOverlay(kOverlayDepth,
                               [this, now = std::move(now), size](RenderContext& ctx) {
                                   painter_->paint(now, size, ctx);
                               });
}

// Drops ads that their owner has released or destroyed. The order of the rest is kept, which
// screen() relies on to list banners in creation order.
void DesktopAdSdk::prune() {
    auto gone = [](const auto& weak) {
        auto ad = weak.lock();
        return !ad || ad->house().destroyed();
    };
    std::erase_if(interstitials_, gone);
    std::erase_if(banners_, gone);
}

void DesktopAdSdk::advance(float dt) {
    prune();
    // Copies: an ad's step may not add or remove ads, but keep the walk independent of it.
    for (auto weak : std::vector(interstitials_)) {
        // The locked pointer keeps the ad alive through its step, even if its owner lets go
        // meanwhile.
        if (auto ad = weak.lock()) ad->advance(dt);
    }
    for (auto weak : std::vector(banners_)) {
        if (auto ad = weak.lock()) ad->advance(dt);
    }
    rewarded_->advance(dt);
}

// Finds the earliest created interstitial that is showing. The pointer carries no ownership, since
// the lock ends on return, so use it at once and do not store it.
DesktopInterstitialAd* DesktopAdSdk::interstitialOnScreen() const {
    for (const auto& weak : interstitials_) {
        auto ad = weak.lock();
        if (ad && ad->house().state() == HouseAd::State::Showing) return ad.get();
    }
    return nullptr;
}

bool DesktopAdSdk::tap(Vec2 screenPoint, Vec2i screenSize) {
    if (suite_->visible()) {
        suite_->dismiss();
        return true;
    }
    const bool onClose =
        DesktopAdLayout::closeTouchArea(screenSize, config_.deviceScale).contains(screenPoint);
    if (DesktopInterstitialAd* ad = interstitialOnScreen()) {
        if (onClose) ad->close();
        // Taken even when the tap missed the close control, so it goes no further than the ad.
        return true;
    }
    if (rewarded_->house().state() == HouseAd::State::Showing) {
        if (onClose) {
            rewarded_->close();
        } else {
            rewarded_->tapVideo();
        }
        return true;
    }
    return false;
}

bool DesktopAdSdk::back() {
    // One overlay per call: with the suite open over an ad, the first press closes the suite and
    // the next one the ad.
    if (suite_->visible()) {
        suite_->dismiss();
    } else if (DesktopInterstitialAd* ad = interstitialOnScreen()) {
        ad->close();
    } else if (rewarded_->house().state() == HouseAd::State::Showing) {
        rewarded_->close();
    } else {
        return false;
    }
    return true;
}

std::vector<std::string> DesktopAdSdk::unitLines() const {
    auto unit = [](const std::string& id) { return id.empty() ? std::string("(no unit id)") : id; };
    std::vector<std::string> lines;
    for (const auto& weak : interstitials_) {
        // Pruning happens only in advance(), so an ad destroyed since then can still be in the
        // list and is skipped here.
        if (auto ad = weak.lock(); ad && !ad->house().destroyed()) {
            lines.push_back("Interstitial  " + unit(ad->adUnitId()) + "  " +
                            HouseAd::stateName(ad->house().state()));
        }
    }
    for (const auto& weak : banners_) {
        if (auto ad = weak.lock(); ad && !ad->house().destroyed()) {
            lines.push_back("Banner  " + unit(ad->adUnitId()) + "  " +
                            HouseAd::stateName(ad->house().state()) +
                            (ad->hidden() ? ", hidden" : ""));
        }
    }
    // The rewarded video exists from the start, so it is listed only once a load has been counted.
    if (rewarded_->house().loadCount() > 0) {
        lines.push_back("Rewarded video  " + unit(rewarded_->adUnitId()) + "  " +
                        HouseAd::stateName(rewarded_->house().state()));
    }
    if (lines.empty()) lines.push_back("No ad units requested yet");
    return lines;
}

DesktopAdSdk::Screen DesktopAdSdk::screen(Vec2i screenSize) const {
    Screen out;
    for (const auto& weak : banners_) {
        auto ad = weak.lock();
        if (ad && ad->onScreen()) {
            out.banners.push_back(DesktopAdLayout::banner(ad->size(), ad->position(),
                                                          config_.deviceScale, screenSize));
        }
    }
    // At most one full-screen ad is reported; secondsToReward stays 0 for an interstitial.
    if (interstitialOnScreen()) {
        out.fullScreen = Screen::FullScreen::Interstitial;
    } else if (rewarded_->house().state() == HouseAd::State::Showing) {
        out.fullScreen = Screen::FullScreen::RewardedVideo;
        out.secondsToReward = rewarded_->secondsToReward();
    }
    if (out.fullScreen != Screen::FullScreen::None) {
        out.closeControl = DesktopAdLayout::closeControl(screenSize, config_.deviceScale);
    }
    out.testSuite = suite_->visible();
    // Built only while the suite is up, as screen() runs for both input and drawing and would
    // otherwise assemble unused strings.
    if (out.testSuite) out.testSuiteLines = unitLines();
    return out;
}
