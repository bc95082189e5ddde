/*
 * Each event is copied into a vector under a mutex, and events() returns a copy made under the
 * same mutex, so a test can compare the result while other threads keep logging.
 */
#pragma once
// Test double: remembers every event in order.
#include "platform/analytics/Analytics.h"

#include <mutex>
#include <vector>

class FakeAnalytics : public Analytics {
public:
    struct Event {
        std::string name;
        Parameters parameters;
        bool operator==(const Event&) const = default;
    };

    void logEvent(std::string_view name, const Parameters& parameters) override {
        std::lock_guard lock(mutex_);
        events_.push_back({std::string(name), parameters});
    }
    std::vector<Event> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Event> events_;
};
