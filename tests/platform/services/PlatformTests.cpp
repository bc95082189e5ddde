/*
 * Checks that Platform builds its services from the given options and connects them to the engine
 * and to each other. The PlatformTest cases add it as an engine system with test parts and reach
 * it through Platform::current(), as game code does. The other cases construct it directly, to
 * watch the start itself: clearing leftovers, reading an override file and refusing bad settings.
 * All of them keep their data in a temporary folder, so a user's own files are not touched.
 */
#include "platform/analytics/FakeAnalytics.h"
#include "platform/android/AndroidActivity.h"
#include "platform/android/AndroidBridge.h"
#include "platform/android/AndroidPackageManager.h"
#include "platform/remote/RemoteConfig.h"
#include "platform/services/DataFolder.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Platform.h"
#include "platform/services/Resources.h"
#include "platform/services/TempDir.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {
class PlatformTest : public EngineTest {
protected:
    void onEngineCreated(Engine& e) override {
        e.addSystem(std::make_unique<Platform>(Platform::testParts(BC_TEST_ASSETS, data.path())));
    }
    TempDir data;
};
}  // namespace

TEST_F(PlatformTest, GameCodeReachesTheServicesThroughTheEngine) {
    Platform& p = Platform::current();
    EXPECT_EQ(p.dataFolder().location(), data.path());
    EXPECT_EQ(p.store().file(), data / "prefs.json");
    EXPECT_TRUE(p.resources().exists("settings", Resources::Kind::Text));
    EXPECT_EQ(p.language(), SystemLanguage::English);
    p.analytics().logEvent("velmoraAds", {{"moreApps", "x"}});
    // The cast is to a reference, so it throws and fails the test if the test parts ever stop
    // using the fake.
    EXPECT_EQ(dynamic_cast<FakeAnalytics&>(p.analytics()).events().size(), 1u);
}

TEST_F(PlatformTest, GoingToTheBackgroundFlushesAFailedWrite) {
    Platform& p = Platform::current();
    // A folder where the temporary file must go makes the write fail, whoever runs the test.
    std::filesystem::create_directory(data / "prefs.json.tmp");
    p.store().setInt("LENGUAGE", 1);
    // A second store reads the same file, which shows what is on disk and not what the first store
    // holds in memory.
    EXPECT_FALSE(KeyValueStore(data / "prefs.json").has("LENGUAGE"));
    std::filesystem::remove(data / "prefs.json.tmp");
    // Pausing is the only thing that happens after the obstacle is gone, so the write must come
    // from it.
    engine().setPaused(true);
    EXPECT_EQ(KeyValueStore(data / "prefs.json").getInt("LENGUAGE"), 1);
}

TEST(PlatformStart, ClearsWhatWritesCutShortLeftInTheDataFolder) {
    TempDir dir;
    // The store's, a kept drawing's and a cached icon's, as a kill mid-write leaves them.
    for (const char* name : {"prefs.json.tmp", "drawing.png.tmp", "com.velmora.sample.png.tmp"})
        dir.write(name, "half");
    dir.write("drawing.png", "kept");
    // A folder with the same ending must survive, since only files are leftovers of a write.
    std::filesystem::create_directory(dir / "folder.tmp");
    Platform p(Platform::testParts(BC_TEST_ASSETS, dir.path()));
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        left.push_back(entry.path().filename().string());
    // The order in which a folder is listed is unspecified, so the names are sorted before they
    // are compared.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"drawing.png", "folder.tmp"}));
}

TEST(PlatformDesktop, WiresSettingsIntoTheBridgeRemoteConfigAndAnalytics) {
    // The override file names a second file as the source of the remote values, so the fetch runs
    // through the real path without a network.
    TempDir dir;
    auto source = dir.write("remote.json", R"({"ads_vm_apps": "n.0|m.x"})");
    auto over =
        dir.write("over.json", R"({"remote_config": {"source": "file://)" + source.string() +
                                   R"("}, "android": {"installed_packages": ["com.velmora.a"]}})");
    PlatformOptions o;
    o.assetsDir = BC_TEST_ASSETS;
    o.dataDir = dir / "data";
    o.settingsOverride = over;
    o.language = "es_ES";
    o.haptics = false;
    Platform p(o);
    EXPECT_EQ(p.language(), SystemLanguage::Spanish);

    auto packages = p.android().currentActivity()->getPackageManager().getInstalledPackages(0);
    // Stops the test here if the count is wrong, because the next line reads the first element.
    ASSERT_EQ(packages.size(), 1u);
    EXPECT_EQ(packages[0].packageName, "com.velmora.a");

    auto task = p.remoteConfig().fetch(0s);
    // Waits up to about 2 s for the fetch, which finishes in the background; a stuck one fails the
    // check below.
    for (int i = 0; i < 1000 && !task->isCompleted(); ++i) std::this_thread::sleep_for(2ms);
    ASSERT_TRUE(task->succeeded()) << task->error();
    // The fetched values are read only after this call puts them in force.
    p.remoteConfig().activate();
    EXPECT_EQ(p.remoteConfig().getString("ads_vm_apps"), "n.0|m.x");

    p.analytics().logEvent("velmoraAds", {{"moreApps", "x"}});
    // Read while the platform is still alive, so the event must have been written when it was
    // logged and not at shutdown.
    EXPECT_EQ(TempDir::read(dir / "data" / "analytics.jsonl"),
              "{\"event\":\"velmoraAds\",\"params\":{\"moreApps\":\"x\"}}\n");
}

TEST(PlatformDesktop, BadSettingsStopTheStartWithTheFileName) {
    TempDir dir;
    auto over = dir.write("over.json", R"({"probe": {"address": 1}})");
    PlatformOptions o;
    o.assetsDir = BC_TEST_ASSETS;
    o.dataDir = dir / "data";
    o.settingsOverride = over;
    try {
        Platform p(o);
        // Reached only if the constructor accepts the number where a text belongs; an exception of
        // another type also fails the test.
        FAIL() << "expected a settings error";
    } catch (const SettingsError& e) {
        EXPECT_NE(std::string(e.what()).find("over.json"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("probe.address"), std::string::npos);
    }
}
