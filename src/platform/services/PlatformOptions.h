#pragma once
// What the command line tells the platform services.
#include <filesystem>
#include <optional>
#include <string>

struct PlatformOptions {
    /// The installed assets folder (<exe dir>/assets); holds settings.json.
    std::filesystem::path assetsDir;
    /// --data-dir
    std::optional<std::filesystem::path> dataDir;
    /// --settings
    std::optional<std::filesystem::path> settingsOverride;
    /// --lang
    std::optional<std::string> language;
    /// Off in headless runs: the vibrator then only logs.
    bool haptics = true;
    /// The files under assetsDir arrive as they are needed (a browser fetches them): at start
    /// only settings.json is there.
    bool assetsFetched = false;
};
