#pragma once
// The state of one desktop house ad: a load resolves after the configured delay of game time and
// fails when the unit id is empty or every load is set to fail; a loaded ad can go on screen
// once and be closed. Every load writes its kind and child-directed flag to the log (never the
// unit id, which belongs to the publisher's account).
// HouseAd also delivers its owner's events: through the main-thread queue, so no handler runs
// inside the call that caused it, and dropped once the ad is destroyed or released.
// Main thread only.
#include <functional>
#include <memory>
#include <string>

class AdRequest;
class MainThreadQueue;
struct DesktopAdsConfig;

class HouseAd {
public:
    enum class State { Idle, Loading, Loaded, Failed, Showing, Closed, Destroyed };
    enum class Outcome { None, Loaded, Failed };

    /// `kind` names the ad in the log ("interstitial", "banner", "rewarded video").
    HouseAd(std::string kind, MainThreadQueue& mainThread);
    ~HouseAd();
    HouseAd(const HouseAd&) = delete;
    HouseAd& operator=(const HouseAd&) = delete;

    /// Starts a load (also over a finished or failed one). Ignored while on screen or destroyed.
    void load(const AdRequest& request, const std::string& adUnitId,
              const DesktopAdsConfig& config);
    /// Moves a running load on; returns how it ended when it ended during this step.
    Outcome advance(float dt);
    /// Loaded -> Showing; false (and a log line) otherwise.
    bool show();
    /// Showing -> Closed; false otherwise.
    bool close();
    void destroy();

    State state() const { return state_; }
    bool destroyed() const { return state_ == State::Destroyed; }
    /// Why the last load failed; empty unless state() is Failed.
    const std::string& failure() const { return failure_; }
    int loadCount() const { return loadCount_; }
    const std::string& kind() const { return kind_; }
    static const char* stateName(State state);

    /// Queues `event` for the main thread; it runs unless this ad is destroyed or gone by then.
    void deliver(std::function<void()> event);

private:
    std::string kind_;
    MainThreadQueue& mainThread_;
    State state_ = State::Idle;
    float remaining_ = 0;
    std::string pendingFailure_;  // decided when the load starts, reported when it ends
    std::string failure_;
    int loadCount_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
