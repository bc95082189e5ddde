#pragma once
// A funnel of analytics steps reported at most once each, strictly in order, across restarts: the
// index of the last reported step is persisted under `key`, which is also the event's parameter.
// Main thread.
#include <cstdint>
#include <string>
#include <vector>

class AnalyticsSequence {
public:
    std::string eventName;
    std::string key;
    std::vector<std::string> events;
    /// Index of the last reported step; -1 when none.
    std::int16_t state = -1;

    AnalyticsSequence(std::string eventName, std::string key);

    void setEvents(std::vector<std::string> events);
    /// Reports every position holding that name, in order (each only if it is the next step).
    void saveNextEvent(const std::string& step);
    /// Reports position s if it is the next step.
    void saveNextEvent(int s);
};
