#pragma once
// Desktop analytics: each event is appended as one JSON line {"event": name, "params": {...}}
// to a file (analytics.jsonl in the data folder). A line is written with a single append, so
// lines never interleave; a failed write is logged and the event dropped.
#include "platform/analytics/Analytics.h"

#include <filesystem>
#include <functional>
#include <mutex>

class FileAnalytics : public Analytics {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    /// `folder` is asked for on the first event (the data folder is created on first use).
    explicit FileAnalytics(std::function<std::filesystem::path()> folder);

    void logEvent(std::string_view name, const Parameters& parameters) override;

    /// One event as written, without the line break.
    static std::string line(std::string_view name, const Parameters& parameters);

private:
    std::function<std::filesystem::path()> folder_;
    std::mutex mutex_;
};
