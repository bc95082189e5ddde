/*
 * Lets a test drive a banner through its load with completeLoad() and failLoad() and read the
 * result from public flags, without any event being raised.
 */
#pragma once
// Test double of a banner (see FakeAdSdk).
#include "platform/ads/AdRequest.h"
#include "platform/ads/BannerView.h"

#include <optional>

class FakeAdSdk;

class FakeBannerView : public BannerView {
public:
    FakeBannerView(FakeAdSdk& sdk, std::string adUnitId, AdSize size, Position position);

    const std::string& adUnitId() const override { return adUnitId_; }
    AdSize size() const override { return size_; }
    Position position() const override { return position_; }
    void loadAd(const AdRequest& request) override;
    void show() override;
    void hide() override;
    void destroy() override;

    // --- script ---
    void completeLoad();
    // Ends a pending load silently; a banner already loaded stays loaded.
    void failLoad();

    // --- record ---
    bool loading = false;
    bool loaded = false;
    // Independent of the load flags, so a banner hidden early stays off screen once loaded.
    bool hidden = false;
    bool destroyed = false;
    int loadCount = 0;
    std::optional<AdRequest> lastRequest;
    /// Loaded, not hidden, not destroyed.
    bool onScreen() const { return loaded && !hidden && !destroyed; }

private:
    FakeAdSdk& sdk_;
    std::string adUnitId_;
    AdSize size_;
    Position position_;
};
