/*
 * Sends log lines to the browser's console: the sink formats each message, then picks the console
 * call by its level. base_sink holds its mutex around sink_it_, so the sink does no locking of its
 * own.
 */
#include "platform/core/LogConsole.h"

#include <emscripten/console.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/base_sink.h>

#include <mutex>
#include <string>

namespace {
class BrowserConsoleSink : public spdlog::sinks::base_sink<std::mutex> {
protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        spdlog::memory_buf_t line;
        formatter_->format(msg, line);
        std::string text(line.data(), line.size());
        // spdlog's pattern formatter ends the line with a newline, which the console does not
        // need.
        if (!text.empty() && text.back() == '\n') text.pop_back();
        // Critical ranks above err, so it is shown as an error too.
        if (msg.level >= spdlog::level::err) {
            emscripten_console_error(text.c_str());
        } else if (msg.level == spdlog::level::warn) {
            emscripten_console_warn(text.c_str());
        } else {
            emscripten_console_log(text.c_str());
        }
    }
    // Nothing is buffered between calls.
    void flush_() override {}
};
}  // namespace

std::shared_ptr<spdlog::logger> makeConsoleLogger() {
    auto logger =
        std::make_shared<spdlog::logger>("bramblecove", std::make_shared<BrowserConsoleSink>());
    // The console shows the level and the time itself.
    logger->set_pattern("%v");
    return logger;
}
