#pragma once
// The ad network's developer screen that lists the configured ad units and whether they load.
#include <functional>

class AdRequest;

class MediationTestSuite {
public:
    using DismissedCallback = std::function<void()>;

    virtual ~MediationTestSuite() = default;

    /// The request the suite's own loads use. Main thread.
    virtual void setAdRequest(const AdRequest& request) = 0;
    /// Opens the suite. Callable from any thread (the game calls it from the Android UI thread);
    /// the suite itself opens on the main thread.
    virtual void show() = 0;
    /// Raised on the main thread when the user closes the suite. Main thread.
    virtual void setOnDismissed(DismissedCallback callback) = 0;
};
