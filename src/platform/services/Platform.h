#pragma once
// The device services the game reaches: Platform::current().store().setInt(...). An engine system
// that owns every service; tests build it from Parts with fakes swapped in. Main thread, except
// where a service says otherwise. Going to the background flushes the key/value store.
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/services/PlatformOptions.h"
#include "platform/services/Settings.h"
#include "platform/services/SystemLanguage.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

class AdSdk;
class AndroidBridge;
class Analytics;
class DataFolder;
class Http;
class KeyValueStore;
class RemoteConfig;
class Resources;
class UrlOpener;

class Platform : public EngineSystem {
public:
    /// Every member is required.
    struct Parts {
        Parts();
        Parts(Parts&&) noexcept;
        Parts& operator=(Parts&&) noexcept;
        ~Parts();

        Settings settings;
        SystemLanguage language = SystemLanguage::Unknown;
        std::unique_ptr<DataFolder> dataFolder;
        std::unique_ptr<KeyValueStore> store;
        std::unique_ptr<Resources> resources;
        std::unique_ptr<Http> http;
        std::unique_ptr<UrlOpener> urlOpener;
        std::unique_ptr<AndroidBridge> android;
        std::unique_ptr<RemoteConfig> remoteConfig;
        std::unique_ptr<Analytics> analytics;
    };

    /// The services of the device the program runs on: the desktop's, or a browser's
    /// (DeviceServices.h says what differs). Throws SettingsError when the settings cannot be
    /// read, and std::filesystem::filesystem_error when the data folder cannot be created.
    static Parts deviceParts(const PlatformOptions& options);
    /// For tests: settings from `assetsDir`, store and data folder in `dataDir`, a real HTTP
    /// client, English, and test doubles for the Android bridge (FakeAndroidBridge), remote
    /// configuration (FakeRemoteConfig) and analytics (FakeAnalytics). The URL opener only logs.
    static Parts testParts(const std::filesystem::path& assetsDir,
                           const std::filesystem::path& dataDir);

    explicit Platform(const PlatformOptions& options);
    explicit Platform(Parts parts);
    ~Platform() override;

    /// The platform of the current engine.
    static Platform& current() {
        Platform* p = Engine::current().findSystem<Platform>();
        if (!p) throw std::logic_error("the engine has no Platform system");
        return *p;
    }

    const Settings& settings() const { return parts_.settings; }
    SystemLanguage language() const { return parts_.language; }
    DataFolder& dataFolder() { return *parts_.dataFolder; }
    KeyValueStore& store() { return *parts_.store; }
    Resources& resources() { return *parts_.resources; }
    Http& http() { return *parts_.http; }
    UrlOpener& urlOpener() { return *parts_.urlOpener; }
    AndroidBridge& android() { return *parts_.android; }
    RemoteConfig& remoteConfig() { return *parts_.remoteConfig; }
    Analytics& analytics() { return *parts_.analytics; }
    /// The ad SDK. It is an engine system of its own (it draws and needs frame time), so the
    /// engine's composition hands it over here; throws when none was.
    AdSdk& ads();
    void setAds(AdSdk* ads) { ads_ = ads; }

    void onPause(bool paused) override;

private:
    /// What every kind of platform builds the same way: settings, data folder, store,
    /// resources and HTTP.
    static Parts commonParts(Settings settings, const std::filesystem::path& assetsDir,
                             std::optional<std::filesystem::path> dataDir);

    Parts parts_;
    AdSdk* ads_ = nullptr;
};
