/*
 * Prints each line through the console logger, which drops those below its level, then hands it to
 * the extra sink whatever its level. The function-local statics are built on first use, so logging
 * during static initialisation works. One mutex guards both calling and replacing the sink.
 */
#include "platform/core/Log.h"

#include "platform/core/LogConsole.h"

#include <spdlog/spdlog.h>

#include <mutex>

namespace {
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}
Log::Sink& extraSink() {
    static Log::Sink s;
    return s;
}
spdlog::logger& console() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = makeConsoleLogger();
        l->set_level(spdlog::level::info);
        return l;
    }();
    return *logger;
}
spdlog::level::level_enum toSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}
}  // namespace

void Log::write(LogLevel level, std::string_view text) {
    // Passed as an argument, so braces in the text are not parsed as format fields.
    console().log(toSpd(level), "{}", text);
    // Held while the sink runs, so a sink must not log or call setSink.
    std::lock_guard lock(sinkMutex());
    if (extraSink()) extraSink()(level, std::string(text));
}

void Log::setSink(Sink sink) {
    std::lock_guard lock(sinkMutex());
    extraSink() = std::move(sink);
}

void Log::setConsoleLevel(LogLevel level) { console().set_level(toSpd(level)); }
