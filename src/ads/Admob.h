#pragma once
// The game's one contact with the ad SDK, on "[Admob]", which survives scene changes. It keeps an
// interstitial loading or loaded (a closed one is replaced at once), shows it when the counted
// increments reach the threshold, and makes the banner (top right, two fifths of the screen wide)
// on request. Every request is child-directed. SDK events arrive on the main thread (see
// InterstitialAd). Ad ids are never logged.
//
// A failed load (interstitial or rewarded video) is tried again after a delay of game time that
// doubles from 2 s up to 5 min, so an offline device is not kept busy; one log line tells of a
// streak of failures, and an ad that loads starts the next streak from 2 s.
#include "platform/ads/AdRequest.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <functional>
#include <memory>
#include <string>

class BannerView;
class InterstitialAd;
class RewardedVideoAd;

class Admob : public Component {
public:
    /// The delays between failed loads and the next try.
    class Backoff {
    public:
        static constexpr float kFirstSeconds = 2.f;
        static constexpr float kLastSeconds = 300.f;
        /// Counts a failure; returns the wait before the next try.
        float failed();
        /// An ad loaded: the next failure waits kFirstSeconds again.
        void reset() { failures_ = 0; }
        /// Failures since the last load.
        int failures() const { return failures_; }

    private:
        int failures_ = 0;
    };

    using AdmobCallback = std::function<void(const std::string& type, double amount)>;

    /// The build configuration the wrapper needs; the app model passes its GameData values.
    struct Config {
        std::string androidBannerId;
        std::string androidInterstitialId;
        std::string androidVideoId;
        std::string iosBannerId;
        std::string iosInterstitialId;
        std::string iosVideoId;
        bool tagForChild = true;
        bool showBannerOnInit = false;
    };

    AdmobCallback onAdRewardedCallback;
    static Ref<Admob> instance;
    std::shared_ptr<BannerView> bannerView;
    std::shared_ptr<InterstitialAd> interstitial;
    RewardedVideoAd* rewardBasedVideo = nullptr;
    int timesToShowInterstitial = 1;
    int times = 0;
    bool hasRewardVideo = false;
    Config config;
    Backoff interstitialRetry;
    Backoff rewardedVideoRetry;

    /// Creates "[Admob]" with the wrapper if there is no instance.
    static void Init(Config config);

    void awake() override;
    void start() override;
    void onDestroy() override;

    void setTimesToShowInterstitial(int times);
    void ShowInterstitial(int increment);
    /// Loads a new interstitial now; a retry that was waiting is dropped.
    void RequestInterstitial();
    void DestroyInterstitial();
    void RequestBanner();
    void ShowBanner();
    void HideBanner();
    void hideBannerAdmob();
    void showBannerAdmob();
    /// Loads a rewarded video now; a retry that was waiting is dropped.
    void RequestRewardBasedVideo();
    void ShowRewardBasedVideo();
    bool rewardBasedVideoIsLoaded() const;
    void setOnAdRewardedCallback(AdmobCallback callback);
    AdRequest CreateAdRequest() const;

    void HandleInterstitialFailedToLoad(const std::string& message);
    void HandleInterstitialClosed();
    void HandleRewardBasedVideoRewarded(const std::string& type, double amount);
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);

private:
    void loadInterstitial();
    void loadRewardBasedVideo();
    /// After a failed load: `load` runs again once the backoff's delay is over, as the
    /// sequence of that name; the first failure of a streak is logged with `failedLine`.
    void retryLater(Backoff& backoff, const char* sequence, const char* failedLine,
                    const std::string& message, void (Admob::*load)());
    Sequence retryAfter(float seconds, void (Admob::*load)());
};
