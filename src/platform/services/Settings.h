#pragma once
// Values the game calls settings: server addresses, the connectivity probe, ad ids, the art
// cache's budget, the hidden key sequence, the remote configuration source and the desktop
// bridge's installed packages.
// Loaded once at start-up from <assets>/settings.json; an override file may replace any subset
// of the keys. Some values (ad ids) belong to the publisher's account: error messages and logs
// name files and keys, never values.
#include <array>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Settings {
    static constexpr const char* kFileName = "settings.json";
    static constexpr std::size_t kHiddenSequenceLength = 7;

    // publisher.*
    std::string serverBaseUrl;      // http(s), no trailing slash needed
    std::string privacyPolicyPath;  // appended to serverBaseUrl
    std::string storeWebAddress;
    std::string sharedDocumentLink;
    // probe.*
    std::string probeAddress;
    std::string probeMarker;
    // ads.*
    std::string adAppId;
    std::string adInterstitialId;
    std::string adBannerId;
    std::string adRewardedId;
    float adDesktopLoadDelay = 0;  // seconds
    bool adFailEveryLoad = false;
    // assets.*: decoded art a screen left may keep, in MiB (0 frees it at once)
    double assetCacheBudgetMb = 0;
    // parental_gate.*: keypad digits, in the order they are typed
    std::array<int, kHiddenSequenceLength> hiddenKeySequence{};
    // remote_config.*: http(s):// or file://
    std::string remoteConfigSource;
    // android.*
    std::vector<std::string> installedPackages;

    /// Reads <assetsDir>/settings.json, then applies `overrideFile` (the --settings value) on top.
    /// Throws SettingsError naming the file and the key when a file is missing or malformed,
    /// a key is missing or has the wrong type, or the override names a key that does not exist.
    static Settings load(const std::filesystem::path& assetsDir,
                         const std::optional<std::filesystem::path>& overrideFile = std::nullopt);
};
