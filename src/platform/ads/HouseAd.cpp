/*
 * Runs the load and showing state machine shared by the desktop ads. load() fixes the outcome at
 * once, advance() counts the delay down and reports the result in the step where it ends, and
 * show() and close() succeed only from the matching state. Events an owner hands to deliver() are
 * tied to a shared flag that destroy() and the destructor clear.
 */
#include "platform/ads/HouseAd.h"

#include "platform/ads/AdRequest.h"
#include "platform/ads/DesktopAdsConfig.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"

HouseAd::HouseAd(std::string kind, MainThreadQueue& mainThread)
    : kind_(std::move(kind)), mainThread_(mainThread) {}

// Queued tasks share this flag, so they can still read it after the ad itself is gone.
HouseAd::~HouseAd() { *alive_ = false; }

void HouseAd::load(const AdRequest& request, const std::string& adUnitId,
                   const DesktopAdsConfig& config) {
    Log::info("Ads: {} load requested, child-directed treatment: {}", kind_,
              request.childDirectedText());
    if (state_ == State::Destroyed || state_ == State::Showing) {
        Log::warn("Ads: {} load ignored while {}", kind_, stateName(state_));
        return;
    }
    ++loadCount_;
    state_ = State::Loading;
    // A load over a running one restarts the countdown.
    remaining_ = config.loadDelay;
    failure_.clear();
    if (adUnitId.empty()) {
        pendingFailure_ = "no ad unit id";
    } else if (config.failEveryLoad) {
        pendingFailure_ = "every load is set to fail";
    } else {
        pendingFailure_.clear();
    }
}

HouseAd::Outcome HouseAd::advance(float dt) {
    if (state_ != State::Loading) return Outcome::None;
    remaining_ -= dt;
    // With a delay of 1 and steps of 0.4, remaining_ goes 0.6, 0.2, -0.2 and the third step ends
    // the load; a delay of 0 ends on the first step.
    if (remaining_ > 0) return Outcome::None;
    if (!pendingFailure_.empty()) {
        state_ = State::Failed;
        failure_ = pendingFailure_;
        Log::info("Ads: {} failed to load: {}", kind_, failure_);
        return Outcome::Failed;
    }
    state_ = State::Loaded;
    Log::info("Ads: {} loaded", kind_);
    return Outcome::Loaded;
}

bool HouseAd::show() {
    if (state_ != State::Loaded) {
        Log::info("Ads: {} not shown, it is {}", kind_, stateName(state_));
        return false;
    }
    state_ = State::Showing;
    return true;
}

bool HouseAd::close() {
    if (state_ != State::Showing) return false;
    state_ = State::Closed;
    return true;
}

void HouseAd::destroy() {
    state_ = State::Destroyed;
    *alive_ = false;
}

const char* HouseAd::stateName(State state) {
    switch (state) {
        case State::Idle:
            return "not loaded";
        case State::Loading:
            return "loading";
        case State::Loaded:
            return "loaded";
        case State::Failed:
            return "failed to load";
        case State::Showing:
            return "on screen";
        case State::Closed:
            return "closed";
        case State::Destroyed:
            return "destroyed";
    }
    return "?";
}

void HouseAd::deliver(std::function<void()> event) {
    mainThread_.post([alive = alive_, event = std::move(event)] {
        // Checked when the task runs, so destroying the ad after an event is queued still drops
        // that event.
        if (*alive) event();
    });
}
