#include "platform/services/Platform.h"

#include "platform/analytics/FakeAnalytics.h"
#include "platform/analytics/FileAnalytics.h"
#include "platform/android/DesktopAndroidBridge.h"
#include "platform/android/FakeAndroidBridge.h"
#include "platform/core/Log.h"
#include "platform/remote/DesktopRemoteConfig.h"
#include "platform/remote/FakeRemoteConfig.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/DataFolder.h"
#include "platform/services/DeviceLanguage.h"
#include "platform/services/Http.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Resources.h"
#include "platform/services/UrlOpener.h"

namespace fs = std::filesystem;

Platform::Parts::Parts() = default;
Platform::Parts::Parts(Parts&&) noexcept = default;
Platform::Parts& Platform::Parts::operator=(Parts&&) noexcept = default;
Platform::Parts::~Parts() = default;

namespace {

// The parts every kind of platform builds the same way.
Platform::Parts commonParts(Settings settings, const fs::path& assetsDir,
                            std::optional<fs::path> dataDir) {
    Platform::Parts p;
    p.settings = std::move(settings);
    p.dataFolder = std::make_unique<DataFolder>(std::move(dataDir));
    AtomicFile::removeUnfinished(p.dataFolder->path());
    p.store = std::make_unique<KeyValueStore>(p.dataFolder->path() / KeyValueStore::kFileName);
    p.resources = std::make_unique<Resources>(assetsDir);
    p.http = std::make_unique<Http>();
    return p;
}

}  // namespace

Platform::Parts Platform::desktopParts(const PlatformOptions& options) {
    Parts p = commonParts(Settings::load(options.assetsDir, options.settingsOverride),
                          options.assetsDir, options.dataDir);
    p.language = DeviceLanguage::detect(options.language);
    p.urlOpener = std::make_unique<UrlOpener>();
    p.android =
        std::make_unique<DesktopAndroidBridge>(p.settings.installedPackages, options.haptics);
    // file:// is allowed here only because a setting names the source.
    p.remoteConfig = std::make_unique<DesktopRemoteConfig>(
        p.settings.remoteConfigSource, [http = p.http.get()](const std::string& url) {
            HttpOptions o = http->defaults();
            o.allowFile = url.rfind("file://", 0) == 0;
            HttpResponse r = http->fetch(url, o);
            return DesktopRemoteConfig::Fetched{r.text(), r.error};
        });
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

Platform::Platform(const PlatformOptions& options) : Platform(desktopParts(options)) {}

Platform::Platform(Parts parts) : parts_(std::move(parts)) {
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
    if (paused) parts_.store->save();
}

AdSdk& Platform::ads() {
    if (!ads_) throw std::logic_error("the engine has no ad SDK");
    return *ads_;
}
