#pragma once
// The process's one rewarded video (reached through AdSdk::rewardedVideo). Load it for an ad
// unit, show it once loaded; it pays out through the rewarded event and then closes. It can be
// loaded again after it closed or failed.
// Main thread only. Events are delivered on the main thread, never from inside the call that
// caused them.
#include <functional>
#include <string>

class AdRequest;

class RewardedVideoAd {
public:
    using RewardedCallback = std::function<void(const std::string& type, double amount)>;
    using FailedToLoadCallback = std::function<void(const std::string& message)>;
    using EventCallback = std::function<void()>;

    virtual ~RewardedVideoAd() = default;

    virtual void loadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool isLoaded() const = 0;
    /// Puts the loaded video on screen; does nothing (and logs) when none is loaded.
    virtual void show() = 0;

    /// One handler per event; setting another replaces it.
    virtual void setOnAdRewarded(RewardedCallback callback) = 0;
    virtual void setOnAdClosed(EventCallback callback) = 0;
    virtual void setOnAdLeftApplication(EventCallback callback) = 0;
    virtual void setOnAdFailedToLoad(FailedToLoadCallback callback) = 0;
};
