#pragma once
// The desktop test suite: an overlay (drawn by DesktopAdSdk) listing the ad units and their
// state, closed by a tap anywhere. Owned by DesktopAdSdk through a shared_ptr, so a show()
// posted from another thread is dropped if the SDK is gone by the time it runs.
#include "platform/ads/AdRequest.h"
#include "platform/ads/MediationTestSuite.h"

#include <memory>
#include <optional>

class MainThreadQueue;

class DesktopMediationTestSuite : public MediationTestSuite,
                                  public std::enable_shared_from_this<DesktopMediationTestSuite> {
public:
    explicit DesktopMediationTestSuite(MainThreadQueue& mainThread);

    void setAdRequest(const AdRequest& request) override { request_ = request; }
    void show() override;
    void setOnDismissed(DismissedCallback callback) override { onDismissed_ = std::move(callback); }

    /// Main thread.
    bool visible() const { return visible_; }
    /// Closes the overlay and raises dismissed (on the main thread, after this call). Main thread.
    void dismiss();
    const std::optional<AdRequest>& adRequest() const { return request_; }

private:
    void open();

    MainThreadQueue& mainThread_;
    std::optional<AdRequest> request_;
    bool visible_ = false;
    DismissedCallback onDismissed_;
};
