#pragma once
// Test double of an interstitial (see FakeAdSdk). A show while loaded puts it on screen until
// the test calls close().
#include "platform/ads/AdRequest.h"
#include "platform/ads/InterstitialAd.h"

#include <optional>

class FakeAdSdk;

class FakeInterstitialAd : public InterstitialAd {
public:
    FakeInterstitialAd(FakeAdSdk& sdk, std::string adUnitId);

    const std::string& adUnitId() const override { return adUnitId_; }
    void loadAd(const AdRequest& request) override;
    bool isLoaded() const override { return loaded; }
    void show() override;
    void destroy() override;
    void setOnAdFailedToLoad(FailedToLoadCallback callback) override {
        onFailedToLoad_ = std::move(callback);
    }
    void setOnAdClosed(ClosedCallback callback) override { onClosed_ = std::move(callback); }

    // --- script: each does nothing after destroy() ---
    /// A pending load succeeds.
    void completeLoad();
    /// A pending load fails and raises failed-to-load.
    void failLoad(const std::string& message = "No fill");
    /// The ad on screen closes and raises closed.
    void close();

    // --- record ---
    bool loading = false;
    bool loaded = false;
    bool onScreen = false;
    bool destroyed = false;
    int loadCount = 0;
    int showCount = 0;  // shows that put the ad on screen
    std::optional<AdRequest> lastRequest;

private:
    FakeAdSdk& sdk_;
    std::string adUnitId_;
    FailedToLoadCallback onFailedToLoad_;
    ClosedCallback onClosed_;
};
