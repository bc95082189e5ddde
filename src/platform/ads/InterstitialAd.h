#pragma once
// A full-screen ad for one ad unit. Create it through AdSdk, load it, show it once it is loaded;
// after it closed or failed to load, destroy it and create a new one for the next show.
// Main thread only. Events are delivered on the main thread, never from inside the call that
// caused them, and never after destroy().
#include <functional>
#include <string>

class AdRequest;

class InterstitialAd {
public:
    using FailedToLoadCallback = std::function<void(const std::string& message)>;
    using ClosedCallback = std::function<void()>;

    virtual ~InterstitialAd() = default;

    virtual const std::string& adUnitId() const = 0;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    /// Puts the loaded ad on screen; does nothing (and logs) when none is loaded.
    virtual void show() = 0;
    /// Releases the ad; later calls do nothing and no event follows.
    virtual void destroy() = 0;

    /// One handler per event; setting another replaces it.
    virtual void setOnAdFailedToLoad(FailedToLoadCallback callback) = 0;
    virtual void setOnAdClosed(ClosedCallback callback) = 0;
};
