#pragma once
// The analytics service: custom events with a name and string parameters. Events carry nothing
// that identifies the device or the child. Any thread.
#include <map>
#include <string>
#include <string_view>

class Analytics {
public:
    using Parameters = std::map<std::string, std::string>;

    virtual ~Analytics() = default;
    virtual void logEvent(std::string_view name, const Parameters& parameters) = 0;
};
