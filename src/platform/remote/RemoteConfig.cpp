/*
 * Fetched values wait in one slot until activate() moves them to the active set, which getString()
 * searches before the defaults. One mutex guards all of this state.
 */
#include "platform/remote/RemoteConfig.h"

void RemoteConfig::setDefaults(Values defaults) {
    std::lock_guard lock(mutex_);
    defaults_ = std::move(defaults);
}

RemoteFetchStatus RemoteConfig::lastFetchStatus() const {
    std::lock_guard lock(mutex_);
    return status_;
}

bool RemoteConfig::activate() {
    std::lock_guard lock(mutex_);
    if (!fetched_) return false;
    bool changed = *fetched_ != active_;
    // The new set replaces the old one whole, so a key it lacks falls back to its default. The
    // comparison has to come before this move.
    active_ = std::move(*fetched_);
    fetched_.reset();
    return changed;
}

std::string RemoteConfig::getString(std::string_view key) const {
    std::lock_guard lock(mutex_);
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return {};
}

void RemoteConfig::fetchStarted() {
    std::lock_guard lock(mutex_);
    status_ = RemoteFetchStatus::Pending;
}

void RemoteConfig::fetchSucceeded(Values values) {
    std::lock_guard lock(mutex_);
    fetched_ = std::move(values);
    status_ = RemoteFetchStatus::Success;
    lastSuccess_ = std::chrono::steady_clock::now();
}

// Earlier fetched values and the time of the last success are kept.
void RemoteConfig::fetchFailed() {
    std::lock_guard lock(mutex_);
    status_ = RemoteFetchStatus::Failure;
}

bool RemoteConfig::cachedWithin(std::chrono::seconds age) {
    std::lock_guard lock(mutex_);
    // The limit is exclusive: with an age of 60, a success exactly 60 seconds old is not reused.
    if (age.count() <= 0 || !lastSuccess_ ||
        std::chrono::steady_clock::now() - *lastSuccess_ >= age)
        return false;
    status_ = RemoteFetchStatus::Success;
    return true;
}
