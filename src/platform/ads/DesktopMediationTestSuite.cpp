/*
 * Posts both opening and dismissal to the main-thread queue with only a weak_ptr to itself, so a
 * queued task doesn't keep the suite alive.
 */
#include "platform/ads/DesktopMediationTestSuite.h"

#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"

DesktopMediationTestSuite::DesktopMediationTestSuite(MainThreadQueue& mainThread)
    : mainThread_(mainThread) {}

void DesktopMediationTestSuite::show() {
    mainThread_.post([weak = weak_from_this()] {
        if (auto self = weak.lock()) self->open();
    });
}

void DesktopMediationTestSuite::open() {
    // Two show() calls queued before either runs open the overlay once.
    if (visible_) return;
    visible_ = true;
    Log::info("Ads: mediation test suite opened, child-directed treatment: {}",
              request_ ? request_->childDirectedText() : "unspecified (no request)");
}

void DesktopMediationTestSuite::dismiss() {
    if (!visible_) return;
    visible_ = false;
    Log::info("Ads: mediation test suite dismissed");
    mainThread_.post([weak = weak_from_this()] {
        auto self = weak.lock();
        // The handler is read when the task runs, so one set after dismiss() but before that still
        // gets the event.
        if (self && self->onDismissed_) self->onDismissed_();
    });
}
