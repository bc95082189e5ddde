#pragma once
// The engine's log. Every failure the player must not see goes here instead.
// Thread-safe (spdlog); lines also reach the capture hook so tests can read them.
#include <spdlog/fmt/fmt.h>

#include <functional>
#include <string>
#include <string_view>

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void write(LogLevel level, std::string_view text);

    template <class... A>
    static void debug(fmt::format_string<A...> f, A&&... a) {
        write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void info(fmt::format_string<A...> f, A&&... a) {
        write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void warn(fmt::format_string<A...> f, A&&... a) {
        write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void error(fmt::format_string<A...> f, A&&... a) {
        write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }

    /// Replaces the extra sink (one at a time; tests use LogCapture). Pass {} to remove it.
    static void setSink(Sink sink);
    /// Lowest level printed to stderr (default Info).
    static void setConsoleLevel(LogLevel level);
};
