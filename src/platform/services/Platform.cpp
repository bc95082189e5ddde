/*
 * Builds the set of services a platform owns, checks that it is complete and takes it down in a
 * fixed order. commonParts makes what both variants share; deviceParts and testParts then add the
 * language, URL opener, Android bridge, remote configuration and analytics, real ones or fakes.
 * The finished Parts moves into the Platform, whose destructor stops the HTTP transfers first and
 * saves the store last.
 */
#include "platform/services/Platform.h"

#include "platform/analytics/FakeAnalytics.h"
#include "platform/analytics/FileAnalytics.h"
#include "platform/android/DesktopAndroidBridge.h"
#include "platform/android/FakeAndroidBridge.h"
#include "platform/core/Log.h"
#include "platform/remote/FakeRemoteConfig.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/DataFolder.h"
#include "platform/services/DeviceLanguage.h"
#include "platform/services/DeviceServices.h"
#include "platform/services/Http.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Resources.h"
#include "platform/services/UrlOpener.h"

namespace fs = std::filesystem;

// Defaulted here, where the included headers complete the service types: a unique_ptr cannot
// delete a type that is only declared, as these are in the header.
Platform::Parts::Parts() = default;
Platform::Parts::Parts(Parts&&) noexcept = default;
Platform::Parts& Platform::Parts::operator=(Parts&&) noexcept = default;
Platform::Parts::~Parts() = default;

Platform::Parts Platform::commonParts(Settings settings, const fs::path& assetsDir,
                                      std::optional<fs::path> dataDir) {
    Parts p;
    p.settings = std::move(settings);
    // The folder comes first because the store's file path is built from it.
    p.dataFolder = std::make_unique<DataFolder>(std::move(dataDir));
    AtomicFile::removeUnfinished(p.dataFolder->path());
    p.store = std::make_unique<KeyValueStore>(p.dataFolder->path() / KeyValueStore::kFileName);
    p.resources = std::make_unique<Resources>(assetsDir);
    p.http = std::make_unique<Http>();
    return p;
}

Platform::Parts Platform::deviceParts(const PlatformOptions& options) {
    Parts p = commonParts(Settings::load(options.assetsDir, options.settingsOverride),
                          options.assetsDir, options.dataDir);
    p.language = DeviceServices::language(options.language);
    p.urlOpener = DeviceServices::urlOpener();
    p.android =
        std::make_unique<DesktopAndroidBridge>(p.settings.installedPackages, options.haptics);
    p.remoteConfig = DeviceServices::remoteConfig(p.settings.remoteConfigSource, *p.http);
    // The lambda keeps a plain pointer to the folder. Moving Parts moves only the unique_ptr, so
    // the pointer stays valid, but the folder must outlive the analytics.
    p.analytics =
        std::make_unique<FileAnalytics>([folder = p.dataFolder.get()] { return folder->path(); });
    Log::info("platform: data folder {}, language {}", p.dataFolder->location().string(),
              DeviceLanguage::name(p.language));
    return p;
}

Platform::Parts Platform::testParts(const fs::path& assetsDir, const fs::path& dataDir) {
    Parts p = commonParts(Settings::load(assetsDir), assetsDir, dataDir);
    p.language = SystemLanguage::English;
    p.urlOpener = std::make_unique<UrlOpener>([](const std::string&) { return true; });
    p.android = std::make_unique<FakeAndroidBridge>();
    p.remoteConfig = std::make_unique<FakeRemoteConfig>();
    p.analytics = std::make_unique<FakeAnalytics>();
    return p;
}

Platform::Platform(const PlatformOptions& options) : Platform(deviceParts(options)) {}

Platform::Platform(Parts parts) : parts_(std::move(parts)) {
    // When this throws, ~Platform does not run, so the destructor can use its services without
    // null checks.
    if (!parts_.dataFolder || !parts_.store || !parts_.resources || !parts_.http ||
        !parts_.urlOpener || !parts_.android || !parts_.remoteConfig || !parts_.analytics) {
        throw std::invalid_argument("Platform: every part is required");
    }
}

Platform::~Platform() {
    // Fetch threads may be inside an HTTP transfer: abort those before waiting for them.
    parts_.http->shutdown();
    parts_.remoteConfig.reset();
    parts_.android.reset();  // joins the UI thread
    parts_.analytics.reset();
    parts_.store->save();
}

void Platform::onPause(bool paused) {
    // Sets and deletes already write at once, so this retries a change whose write failed and
    // otherwise does nothing.
    if (paused) parts_.store->save();
}

AdSdk& Platform::ads() {
    if (!ads_) throw std::logic_error("the engine has no ad SDK");
    return *ads_;
}
