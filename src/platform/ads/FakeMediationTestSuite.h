#pragma once
// Test double of the mediation test suite (see FakeAdSdk). show() only counts, from any thread;
// the test opens and dismisses it.
#include "platform/ads/AdRequest.h"
#include "platform/ads/MediationTestSuite.h"

#include <atomic>
#include <optional>

class FakeAdSdk;

class FakeMediationTestSuite : public MediationTestSuite {
public:
    explicit FakeMediationTestSuite(FakeAdSdk& sdk) : sdk_(sdk) {}

    void setAdRequest(const AdRequest& request) override;
    /// Only counts: it may come from another thread, where the call record is not safe to touch.
    void show() override { ++showCount; }
    void setOnDismissed(DismissedCallback callback) override { onDismissed_ = std::move(callback); }

    /// Raises dismissed.
    void dismiss();

    std::optional<AdRequest> adRequest;
    std::atomic<int> showCount{0};
    bool hasDismissedHandler() const { return static_cast<bool>(onDismissed_); }

private:
    FakeAdSdk& sdk_;
    DismissedCallback onDismissed_;
};
