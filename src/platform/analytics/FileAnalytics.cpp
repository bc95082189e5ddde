/*
 * An event becomes JSON text before the mutex is taken; the folder lookup, open, append and close
 * then happen while holding it. The file is opened anew for each event, so no descriptor is kept
 * between calls.
 */
#include "platform/analytics/FileAnalytics.h"

#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

FileAnalytics::FileAnalytics(std::function<std::filesystem::path()> folder)
    : folder_(std::move(folder)) {}

std::string FileAnalytics::line(std::string_view name, const Parameters& parameters) {
    nlohmann::json event = {{"event", name}, {"params", parameters}};
    // Invalid UTF-8 in a parameter is replaced rather than failing the whole event.
    return event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void FileAnalytics::logEvent(std::string_view name, const Parameters& parameters) {
    std::string text = line(name, parameters) + "\n";
    std::lock_guard lock(mutex_);
    std::filesystem::path file;
    // The folder function may throw; catching that here costs one event instead of unwinding into
    // the code that logged it.
    try {
        file = folder_() / kFileName;
    } catch (const std::exception& e) {
        Log::error("analytics: no data folder ({}); event '{}' dropped", e.what(), name);
        return;
    }
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    ssize_t written = fd >= 0 ? ::write(fd, text.data(), text.size()) : -1;
    // Saved at once, because close() may overwrite errno before the message is built.
    int err = errno;
    if (fd >= 0) ::close(fd);
    if (written != static_cast<ssize_t>(text.size())) {
        Log::error("analytics: cannot append to {}: {}; event '{}' dropped", file.string(),
                   std::strerror(err), name);
    }
}
