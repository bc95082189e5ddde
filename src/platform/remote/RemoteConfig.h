#pragma once
// The remote configuration client: string values by key, with local defaults. A fetch brings
// new values in the background; they stay invisible until activate(). Implementations supply
// fetch(); values, status and activation live here. All members are thread-safe (the fetch
// continuation calls activate() off the main thread while the main thread reads values).
#include "platform/remote/RemoteFetchStatus.h"
#include "platform/remote/RemoteFetchTask.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

class RemoteConfig {
public:
    using Values = std::map<std::string, std::string, std::less<>>;

    virtual ~RemoteConfig() = default;

    void setDefaults(Values defaults);
    /// Starts a fetch on a worker thread. A cache age of 0 always asks the source; a larger one
    /// reuses the last successful fetch when it is younger than that.
    virtual std::shared_ptr<RemoteFetchTask> fetch(std::chrono::seconds cacheAge) = 0;
    RemoteFetchStatus lastFetchStatus() const;
    /// Makes the last fetched values the active ones. False when there was nothing new.
    bool activate();
    /// The active value, else the default, else empty.
    std::string getString(std::string_view key) const;

protected:
    // For implementations, from any thread.
    void fetchStarted();
    void fetchSucceeded(Values values);
    void fetchFailed();
    /// The values of the last successful fetch when it is younger than `age`.
    bool cachedWithin(std::chrono::seconds age);

private:
    mutable std::mutex mutex_;
    Values defaults_;
    Values active_;
    std::optional<Values> fetched_;  // set until activated
    RemoteFetchStatus status_ = RemoteFetchStatus::NoFetchYet;
    std::optional<std::chrono::steady_clock::time_point> lastSuccess_;
};
