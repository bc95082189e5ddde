#pragma once
// The app's persistent data folder: the --data-dir value, else $XDG_DATA_HOME/bramblecove,
// else ~/.local/share/bramblecove. The folder is created on first use of path(), not before,
// so a run that never writes leaves nothing behind.
#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>

class DataFolder {
public:
    /// Reads an environment variable; returns nullptr when unset. Injected by tests.
    using Env = std::function<const char*(const char*)>;

    explicit DataFolder(std::optional<std::filesystem::path> overrideDir = std::nullopt,
                        Env env = {});

    /// The folder, created (with its parents) if missing. Throws std::filesystem::filesystem_error
    /// when it cannot be created. Any thread.
    const std::filesystem::path& path();
    /// The folder without creating it.
    const std::filesystem::path& location() const { return dir_; }

private:
    std::filesystem::path dir_;
    std::atomic<bool> created_{false};
};
