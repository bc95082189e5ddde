/*
 * Loads ads ahead of time and shows them on request, with one wrapper kept in `instance` across
 * scenes. Init stores the configuration before the wrapper wakes, and start() then requests the ad
 * kinds that have an id. Interstitial and rewarded video each go round a loop: request, show,
 * closed event, next request. A failed load enters the same loop through retryLater(), whose named
 * sequence waits out the Backoff delay; a fresh request stops that sequence first, so no old retry
 * is left to load a second time.
 */
#include "ads/Admob.h"

#include "platform/ads/AdSdk.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedVideoAd.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SafeText.h"
#include "platform/services/Platform.h"

#include <algorithm>
#include <cmath>

Ref<Admob> Admob::instance;

namespace {
// Sequence names. The request methods stop a waiting retry by the name the failure handlers
// started it under, so both sides have to use the same constant.
constexpr const char* kRetryInterstitial = "retryInterstitial";
constexpr const char* kRetryRewardBasedVideo = "retryRewardBasedVideo";
}  // namespace

float Admob::Backoff::failed() {
    // Doubles per earlier failure: 2 s, 4 s, 8 s and so on to 256 s after seven, then 512 s is cut
    // to 300 s. Capping the exponent at 16 keeps exp2 small however long the streak gets.
    const float delay = kFirstSeconds * std::exp2(float(std::min(failures_, 16)));
    ++failures_;
    return std::min(delay, kLastSeconds);
}

void Admob::Init(Config config) {
    if (instance) return;
    Object* o = Object::create("[Admob]");
    o->setActive(false);  // the configuration is in place before the wrapper wakes
    o->addComponent<Admob>()->config = std::move(config);
    o->setActive(true);
}

void Admob::awake() {
    // A second wrapper removes its own object and leaves the first one registered.
    if (instance && instance.get() != this) {
        Object::destroy(&object());
        return;
    }
    instance = this;
    Object::dontDestroyOnLoad(&object());
}

void Admob::onDestroy() {
    // Handlers capture this wrapper: no event may reach it once it is gone.
    if (interstitial) interstitial->destroy();
    // The rewarded video belongs to the platform and outlives this wrapper, so it is not
    // destroyed; empty handlers replace the ones that captured `this`.
    if (rewardBasedVideo && hasRewardVideo) {
        rewardBasedVideo->setOnAdRewarded({});
        rewardBasedVideo->setOnAdClosed({});
        rewardBasedVideo->setOnAdLeftApplication({});
        rewardBasedVideo->setOnAdFailedToLoad({});
    }
}

void Admob::start() {
    if (!config.androidInterstitialId.empty() || !config.iosInterstitialId.empty())
        RequestInterstitial();
    if ((!config.androidBannerId.empty() || !config.iosBannerId.empty()) && config.showBannerOnInit)
        RequestBanner();
    if (config.androidVideoId.empty() && config.iosVideoId.empty()) return;
    rewardBasedVideo = &Platform::current().ads().rewardedVideo();
    // The handlers are in place before the first request, so a load that fails at once still
    // reaches the retry.
    rewardBasedVideo->setOnAdRewarded([this](const std::string& type, double amount) {
        HandleRewardBasedVideoRewarded(type, amount);
    });
    rewardBasedVideo->setOnAdFailedToLoad(
        [this](const std::string& message) { HandleRewardBasedVideoFailedToLoad(message); });
    rewardBasedVideo->setOnAdClosed([this] { HandleRewardBasedVideoClosed(); });
    rewardBasedVideo->setOnAdLeftApplication([this] { HandleRewardBasedVideoLeftApplication(); });
    RequestRewardBasedVideo();
    hasRewardVideo = true;
}

void Admob::setTimesToShowInterstitial(int value) {
    if (value > 0) RequestInterstitial();
    // The threshold is at least 1: 0 and negative values become 1, which shows an ad on any call
    // with a positive increment.
    timesToShowInterstitial = value < 2 ? 1 : value;
}

void Admob::ShowInterstitial(int increment) {
    times += increment;
    // With a threshold of 3 and increments of 1, the third call shows the ad. If none is loaded
    // then, the count stays at 3 and the next call tries again; only a shown ad sets it back to 0.
    if (times < timesToShowInterstitial) return;
    if (!interstitial || !interstitial->isLoaded()) {
        Log::info("Interstitial is not ready yet.");
        return;
    }
    interstitial->show();
    times = 0;
}

AdRequest Admob::CreateAdRequest() const {
    return AdRequest::Builder()
        .addTestDevice(AdRequest::kTestDeviceSimulator)
        .addKeyword("game")
        .setGender(AdRequest::Gender::Unknown)
        .tagForChildDirectedTreatment(config.tagForChild)
        .addExtra("color_bg", "9B30FF")
        .build();
}

void Admob::RequestInterstitial() {
    stopSequence(kRetryInterstitial);
    loadInterstitial();
}

void Admob::loadInterstitial() {
    // The previous one is replaced; destroying it first keeps its events from arriving late.
    if (interstitial) {
        // No handler reports a successful load, so the streak of failures is ended here, when the
        // ad being replaced turns out to have loaded.
        if (interstitial->isLoaded()) interstitialRetry.reset();
        interstitial->destroy();
    }
    interstitial = Platform::current().ads().createInterstitial(config.androidInterstitialId);
    interstitial->setOnAdFailedToLoad(
        [this](const std::string& message) { HandleInterstitialFailedToLoad(message); });
    interstitial->setOnAdClosed([this] { HandleInterstitialClosed(); });
    interstitial->loadAd(CreateAdRequest());
}

void Admob::DestroyInterstitial() {
    if (interstitial) interstitial->destroy();
    interstitial.reset();
    RequestInterstitial();
}

void Admob::RequestBanner() {
    AdSdk& sdk = Platform::current().ads();
    const float scale = sdk.deviceScale() > 0 ? sdk.deviceScale() : 1.f;
    // Two fifths of the screen in density-independent units: 1080 pixels at scale 3 are 360 units,
    // giving a banner 144 wide. A scale of 0 or less counts as 1, which keeps the division valid.
    const int widthDp =
        static_cast<int>(static_cast<float>(Engine::current().screenSize().x) / scale / 5.f * 2.f);
    bannerView = sdk.createBanner(config.androidBannerId,
                                  AdSize::currentOrientationAnchoredAdaptive(widthDp),
                                  BannerView::Position::TopRight);
    bannerView->loadAd(CreateAdRequest());
}

void Admob::ShowBanner() {
    Log::info("Show Banner.");
    RequestBanner();
    bannerView->show();
}

void Admob::HideBanner() {
    if (!bannerView) return;
    Log::info("Hide Banner.");
    bannerView->hide();
    bannerView->destroy();
}

void Admob::hideBannerAdmob() {
    if (!bannerView) return;
    bannerView->hide();
    Log::info("Hide");
}

void Admob::showBannerAdmob() {
    if (bannerView) bannerView->show();
}

void Admob::RequestRewardBasedVideo() {
    stopSequence(kRetryRewardBasedVideo);
    loadRewardBasedVideo();
}

void Admob::loadRewardBasedVideo() {
    Platform::current().ads().rewardedVideo().loadAd(CreateAdRequest(), config.androidVideoId);
}

void Admob::ShowRewardBasedVideo() {
    if (rewardBasedVideoIsLoaded()) rewardBasedVideo->show();
}

bool Admob::rewardBasedVideoIsLoaded() const {
    return hasRewardVideo && rewardBasedVideo && rewardBasedVideo->isLoaded();
}

void Admob::setOnAdRewardedCallback(AdmobCallback callback) {
    onAdRewardedCallback = std::move(callback);
}

void Admob::retryLater(Backoff& backoff, const char* sequence, const char* failedLine,
                       const std::string& message, void (Admob::*load)()) {
    const float delay = backoff.failed();
    // failed() has already counted this failure, so 1 means the first of a streak; later ones stay
    // out of the log.
    if (backoff.failures() == 1)
        Log::info("{} ({}); trying again in {} s, then less often", failedLine, safeText(message),
                  delay);
    // Stopping the old sequence first leaves one waiting retry per ad kind. `load` is a load
    // method and not a request method, because a request stops the sequence of this name, which is
    // the one the retry itself runs in.
    stopSequence(sequence);
    startSequence(sequence, retryAfter(delay, load));
}

Sequence Admob::retryAfter(float seconds, void (Admob::*load)()) {
    co_await waitSeconds(seconds);
    (this->*load)();
}

void Admob::HandleInterstitialFailedToLoad(const std::string& message) {
    if (interstitial) interstitial->destroy();
    // With the pointer cleared, ShowInterstitial() reports "not ready" and keeps its count until
    // the retry has made a new ad.
    interstitial.reset();
    retryLater(interstitialRetry, kRetryInterstitial, "Ads: interstitial failed to load", message,
               &Admob::loadInterstitial);
}

void Admob::HandleInterstitialClosed() {
    interstitialRetry.reset();  // it was shown, so it had loaded
    // This clears the pointer before loading, so loadInterstitial() cannot see that the old ad had
    // loaded; that is why the backoff is reset beforehand.
    DestroyInterstitial();
}

void Admob::HandleRewardBasedVideoRewarded(const std::string& type, double amount) {
    Log::info("HandleRewardBasedVideoRewarded event received for {} {}", amount, type);
    if (onAdRewardedCallback) onAdRewardedCallback(type, amount);
}

void Admob::HandleRewardBasedVideoClosed() {
    rewardedVideoRetry.reset();  // it was on screen, so it had loaded
    RequestRewardBasedVideo();
    Log::info("HandleRewardBasedVideoClosed");
}

void Admob::HandleRewardBasedVideoLeftApplication() {
    rewardedVideoRetry.reset();
    RequestRewardBasedVideo();
    Log::info("HandleRewardBasedVideoLeftApplication");
}

void Admob::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    retryLater(rewardedVideoRetry, kRetryRewardBasedVideo, "HandleRewardBasedVideoFailedToLoad",
               message, &Admob::loadRewardBasedVideo);
}
