/*
 * Reports analytics steps one at a time. The constructor restores the last reported index from the
 * key-value store, and each accepted step logs an event, stores its index and advances the
 * in-memory state.
 */
#include "ads/AnalyticsSequence.h"

#include "platform/analytics/Analytics.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Platform.h"

AnalyticsSequence::AnalyticsSequence(std::string name, std::string storeKey)
    : eventName(std::move(name)), key(std::move(storeKey)) {
    KeyValueStore& store = Platform::current().store();
    if (store.has(key)) state = static_cast<std::int16_t>(store.getInt(key, -1));
}

void AnalyticsSequence::setEvents(std::vector<std::string> steps) { events = std::move(steps); }

void AnalyticsSequence::saveNextEvent(const std::string& step) {
    for (std::size_t i = 0; i < events.size(); ++i) {
        // The loop goes on after a match: with steps {a, a, b} and state -1, one call with "a"
        // reports position 0 and then 1.
        if (events[i] == step) saveNextEvent(static_cast<int>(i));
    }
}

void AnalyticsSequence::saveNextEvent(int s) {
    if (s != state + 1 || s < 0 || static_cast<std::size_t>(s) >= events.size()) return;
    Platform::current().analytics().logEvent(eventName,
                                             {{key, events[static_cast<std::size_t>(s)]}});
    Platform::current().store().setInt(key, s);
    state = static_cast<std::int16_t>(s);
}
