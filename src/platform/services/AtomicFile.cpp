/*
 * Writes go to a temporary sibling first and reach the real name by a rename, so the steps of
 * write() depend on their order. Files named with the same suffix are what removeUnfinished()
 * later looks for and deletes.
 */
#include "platform/services/AtomicFile.h"

#include "platform/core/Log.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace {
bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure too, otherwise a write that makes no progress would loop forever.
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}
}  // namespace

namespace {
constexpr std::string_view kTempSuffix = ".tmp";
}  // namespace

// The suffix is appended to the whole name, so "save.json" becomes "save.json.tmp" in the same
// folder, where a rename can replace the file in one step.
fs::path AtomicFile::tempPath(const fs::path& file) {
    return fs::path(file.string() + std::string(kTempSuffix));
}

void AtomicFile::removeUnfinished(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.ends_with(kTempSuffix) || !it->is_regular_file(ec)) continue;
        if (fs::remove(it->path(), ec))
            Log::warn("data folder: removed the unfinished write {}", it->path().string());
    }
}

bool AtomicFile::write(const fs::path& file, std::string_view contents,
                       const std::function<void()>& beforeRename) {
    const fs::path tmp = tempPath(file);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::error("cannot write {}: {}", tmp.string(), std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, contents) && ::fsync(fd) == 0;
    // Kept before close() and logging, which may change errno.
    int err = errno;
    // close() stands first so that the descriptor is released even when writing failed.
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        Log::error("cannot write {}: {}", tmp.string(), std::strerror(err));
        ::unlink(tmp.c_str());
        return false;
    }
    if (beforeRename) beforeRename();
    if (std::rename(tmp.c_str(), file.c_str()) != 0) {
        Log::error("cannot replace {}: {}", file.string(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    makeDurable(file);
    return true;
}
