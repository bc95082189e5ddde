#pragma once
// Test double of the rewarded video (see FakeAdSdk).
#include "platform/ads/AdRequest.h"
#include "platform/ads/RewardedVideoAd.h"

#include <optional>

class FakeAdSdk;

class FakeRewardedVideoAd : public RewardedVideoAd {
public:
    explicit FakeRewardedVideoAd(FakeAdSdk& sdk) : sdk_(sdk) {}

    void loadAd(const AdRequest& request, const std::string& adUnitId) override;
    bool isLoaded() const override { return loaded; }
    void show() override;
    void setOnAdRewarded(RewardedCallback callback) override { onRewarded_ = std::move(callback); }
    void setOnAdClosed(EventCallback callback) override { onClosed_ = std::move(callback); }
    void setOnAdLeftApplication(EventCallback callback) override {
        onLeftApplication_ = std::move(callback);
    }
    void setOnAdFailedToLoad(FailedToLoadCallback callback) override {
        onFailedToLoad_ = std::move(callback);
    }

    // --- script ---
    void completeLoad();
    /// A pending load fails and raises failed-to-load.
    void failLoad(const std::string& message = "No fill");
    /// Raises rewarded (whether or not the video is on screen: the test decides).
    void reward(const std::string& type, double amount);
    /// The video on screen closes and raises closed.
    void close();
    void leaveApplication();

    // --- record ---
    bool loading = false;
    bool loaded = false;
    bool onScreen = false;
    int loadCount = 0;
    int showCount = 0;     // shows that put the video on screen
    std::string adUnitId;  // of the last load
    std::optional<AdRequest> lastRequest;

private:
    FakeAdSdk& sdk_;
    RewardedCallback onRewarded_;
    EventCallback onClosed_;
    EventCallback onLeftApplication_;
    FailedToLoadCallback onFailedToLoad_;
};
