/*
 * Chooses the data folder once, in the constructor, from the override, the environment or the
 * working directory, and creates it only when path() is called.
 */
#include "platform/services/DataFolder.h"

#include "platform/core/Log.h"

#include <cstdlib>

namespace fs = std::filesystem;

namespace {
const char* fromProcess(const char* name) { return std::getenv(name); }
// An empty variable counts as unset, so the choice falls through to the next source.
bool set(const char* v) { return v && *v; }
}  // namespace

DataFolder::DataFolder(std::optional<fs::path> overrideDir, Env env) {
    if (!env) env = fromProcess;
    if (overrideDir && !overrideDir->empty()) {
        dir_ = *overrideDir;
    } else if (const char* xdg = env("XDG_DATA_HOME"); set(xdg) && fs::path(xdg).is_absolute()) {
        // A relative XDG_DATA_HOME is invalid and must be ignored.
        dir_ = fs::path(xdg) / "bramblecove";
    } else if (const char* home = env("HOME"); set(home)) {
        dir_ = fs::path(home) / ".local" / "share" / "bramblecove";
    } else {
        // Absolute, because it is built on the working directory at construction; a later change
        // of directory does not move it.
        dir_ = fs::current_path() / "bramblecove-data";
        Log::warn("data folder: HOME is not set, using {}", dir_.string());
    }
}

const fs::path& DataFolder::path() {
    if (!created_) {
        fs::create_directories(dir_);
        // Set only after creation succeeded: if create_directories throws, the next call tries
        // again.
        created_ = true;
    }
    return dir_;
}
