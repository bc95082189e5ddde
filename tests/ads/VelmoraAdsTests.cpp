// The cross-promotion panel in the play scene, against a publisher server on 127.0.0.1: the
// remote list resolved entry by entry, the icons built in, downloaded once and cached, the
// rotation, and the store link a parent reaches through the gate.
#include "support/GameTest.h"

#include "ads/VelmoraAds.h"
#include "app/Game.h"
#include "app/MainModel.h"
#include "gate/ParentalControl.h"
#include "platform/analytics/FakeAnalytics.h"
#include "platform/android/FakeAndroidBridge.h"
#include "platform/core/Object.h"
#include "platform/remote/DesktopRemoteConfig.h"
#include "platform/remote/FakeRemoteConfig.h"
#include "platform/render/Camera.h"
#include "platform/render/PngImage.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Http.h"
#include "platform/services/LocalServer.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/UIRect.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// The app that an entry "n.k" of the remote list refers to.
const std::string& builtIn(int k) { return VelmoraAds::DEFAULT_PACKAGE_APPS[std::size_t(k)]; }

// A real 8 by 8 picture with four channels, 256 bytes of pixels, so that the panel can decode what
// it downloads.
std::string pngIcon() {
    const std::vector<std::uint8_t> pixels(8 * 8 * 4, 200);
    std::string error;
    const std::vector<std::uint8_t> png = PngImage::encode(pixels, 8, 8, true, error);
    return {png.begin(), png.end()};
}

class CrossPromotionTest : public GameTest {
protected:
    void SetUp() override {
        auto& s = server.server;
        s.Get("/probe", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("<html itemtype=\"publisher-probe\">", "text/html");
        });
        s.Get("/remote-config.json", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(R"({"ads_vm_apps": "m.x"})", "application/json");
        });
        s.Get(R"(/assets/api/(.*)\.png)", [this](const httplib::Request& q, httplib::Response& r) {
            const std::string id = q.matches[1];
            {
                std::lock_guard lock(mutex);
                iconRequests.push_back(id);
                peakIconRequests = std::max(peakIconRequests, ++iconRequestsNow);
            }
            // Held until the test lets the icons go (bounded, so a failing test ends).
            for (int i = 0; i < 2000 && holdIcons; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            std::this_thread::sleep_for(iconDelay);
            {
                std::lock_guard lock(mutex);
                --iconRequestsNow;
            }
            if (id == "com.velmora.missing") {
                r.status = 404;
            } else if (id == "com.velmora.text") {
                r.set_content("not an image", "text/plain");
            } else {
                r.set_content(pngIcon(), "image/png");
            }
        });
        server.start();
        GameTest::SetUp();
    }
    void adjustPlatform(Platform::Parts& parts) override {
        parts.settings.probeAddress = server.url("/probe");
        parts.settings.probeMarker = "publisher-probe";
        parts.settings.serverBaseUrl = server.url("");
        static_cast<FakeAndroidBridge&>(*parts.android).activity().installedPackages = installed;
        parts.urlOpener = std::make_unique<UrlOpener>([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }

    FakeRemoteConfig& remote() {
        return static_cast<FakeRemoteConfig&>(Platform::current().remoteConfig());
    }
    /// The play scene, run until the panel has asked for the remote list.
    void startScene() {
        loadPlayScene();
        game = Object::find("Game")->getComponent<Game>();
        panel = VelmoraAds::instance.get();
        ASSERT_NE(panel, nullptr);
        for (int i = 0; i < 10 && remote().fetchCacheAges.empty(); ++i) step();
        ASSERT_EQ(remote().fetchCacheAges.size(), 1u);
    }
    /// The remote list `value` arrives; the frame after, the loading starts.
    void deliver(const std::string& value) {
        remote().succeed({{VelmoraAds::FIREBASE_KEY_VELMORA_APPS, value}});
        step();
    }
    /// Frames until the loading is over, and the one after, where the rotation timer starts.
    void finishLoading() {
        for (int i = 0; i < 5000 && panel->isSequenceRunning("loadMoreAppsFirebase"); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            step();
        }
        ASSERT_FALSE(panel->isSequenceRunning("loadMoreAppsFirebase"));
        step();
    }
    /// The play scene with the remote list `value`, loaded to the end.
    void start(const std::string& value) {
        startScene();
        deliver(value);
        finishLoading();
    }
    std::vector<std::string> advertised() const {
        std::vector<std::string> ids;
        for (const std::string& id : panel->stringAppPackages)
            if (!id.empty()) ids.push_back(id);
        return ids;
    }
    Object& button() const { return *panel->buttonMoreApps; }
    /// The icons asked for, in any order: a few downloads run at once.
    std::vector<std::string> requests() {
        std::lock_guard lock(mutex);
        std::vector<std::string> sorted = iconRequests;
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }
    void press(const std::string& name) {
        Object* o = Object::find(name);
        ASSERT_NE(o, nullptr) << name;
        const Vec2 world(
            camera().screenToWorld(Vec3(o->getComponent<UIRect>()->screenRect().center(), 0.f)));
        tap(world);
    }
    void typeTheGateAnswer() {
        Model::ParentalControl& gate = *MainModel::instance->parentalControl;
        ASSERT_TRUE(gate.isOpen());
        for (int i = 0; i < 3; ++i) press("Key" + std::to_string(gate.passBlockPanel[i]));
    }

    LocalServer server;
    std::mutex mutex;
    std::vector<std::string> iconRequests;
    int iconRequestsNow = 0;
    int peakIconRequests = 0;
    std::atomic<bool> holdIcons{false};
    std::chrono::milliseconds iconDelay{0};
    std::vector<std::string> installed;
    std::vector<std::string> opened;
    Game* game = nullptr;
    VelmoraAds* panel = nullptr;
};

// One remote list with the apps installed on the device, and what must come of it.
struct ListCase {
    const char* value;
    std::vector<std::string> installed;
    // Expected identifiers, in the order of the list.
    std::vector<std::string> advertised;
    // Icons the server must be asked for, including those whose download fails.
    std::vector<std::string> downloads;
};

class ListTest : public CrossPromotionTest, public ::testing::WithParamInterface<ListCase> {
protected:
    void SetUp() override {
        // Has to come before the base SetUp, which hands the list to the fake device.
        installed = GetParam().installed;
        CrossPromotionTest::SetUp();
    }
};

}  // namespace

TEST_P(ListTest, AdvertisesWhatTheListLeavesAfterTheSkips) {
    start(GetParam().value);
    EXPECT_EQ(advertised(), GetParam().advertised);
    EXPECT_EQ(requests(), GetParam().downloads);
    // Each advertised app needs its icon, so skipped apps must leave no sprite behind.
    EXPECT_EQ(panel->spritesIcons.size(), GetParam().advertised.size());
    EXPECT_EQ(button().activeSelf(), !GetParam().advertised.empty());
}

// Entries are separated by "|": "n.2" is number 2 of the built-in list, and "m.x" is the app
// com.velmora.x, whose icon is downloaded. In the first case number 2 is installed, so only
// com.velmora.x is left, with one download.
INSTANTIATE_TEST_SUITE_P(
    Lists, ListTest,
    ::testing::Values(
        // An installed app is skipped; an app of the publisher's gets its icon downloaded.
        ListCase{"n.2|m.x", {builtIn(2)}, {"com.velmora.x"}, {"com.velmora.x"}},
        // An entry of another kind ends the list.
        ListCase{"n.0|q.1|n.3", {}, {builtIn(0)}, {}},
        // This app is never advertised.
        ListCase{"m.bramblecove|n.1", {}, {builtIn(1)}, {}},
        // Identifiers that could leave the data folder or break the URL are skipped unasked.
        ListCase{"m.../x|m.has space|n.4", {}, {builtIn(4)}, {}},
        // A number beyond the built-in list is a data error: no button at all.
        ListCase{"n.1|n.99|n.4", {}, {}, {}}, ListCase{"n.1|n.x", {}, {}, {}},
        // A failed or non-image download skips the app.
        ListCase{"m.missing|m.text|m.y",
                 {},
                 {"com.velmora.y"},
                 {"com.velmora.missing", "com.velmora.text", "com.velmora.y"}}));

// A file left by a failed download would matter later, since an icon found in the data folder is
// used without asking the server.
TEST_F(CrossPromotionTest, ADownloadIsCachedOnceAndAFailedOneLeavesNoFile) {
    start("m.missing|m.text|m.x");
    EXPECT_TRUE(std::filesystem::exists(dataDir() / "com.velmora.x.png"));
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "com.velmora.missing.png"));
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "com.velmora.text.png"));
}

TEST_F(CrossPromotionTest, AnIconCachedBeforeIsReadWithoutADownload) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // panel looks for it.
    std::ofstream(dataDir() / "com.velmora.x.png", std::ios::binary) << pngIcon();
    start("m.x|n.0");
    EXPECT_EQ(advertised(), (std::vector<std::string>{"com.velmora.x", builtIn(0)}));
    EXPECT_TRUE(requests().empty());
}

namespace {
/// What a user, or a run killed mid-write, left in the data folder before this start.
class LeftoverCacheTest : public CrossPromotionTest {
protected:
    void onEngineCreated(Engine& engine) override {
        const std::filesystem::path& dir = dataDir();
        std::filesystem::create_directory(dir / "com.velmora.folder.png");
        std::ofstream(dir / "com.velmora.junk.png") << "not a png";
        std::ofstream(dir / "com.velmora.cut.png.tmp") << pngIcon().substr(0, 20);
        std::ofstream(dir / "prefs.json.tmp") << "{";
        CrossPromotionTest::onEngineCreated(engine);
    }
};
}  // namespace

TEST_F(LeftoverCacheTest, AnUnreadableCacheEntryIsDownloadedAgainAndUnfinishedWritesAreGone) {
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "com.velmora.cut.png.tmp"));
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "prefs.json.tmp"));
    start("m.folder|m.junk");
    const std::vector<std::string> both{"com.velmora.folder", "com.velmora.junk"};
    EXPECT_EQ(advertised(), both);
    EXPECT_EQ(requests(), both);
    EXPECT_TRUE(std::filesystem::is_regular_file(dataDir() / "com.velmora.junk.png"));
}

TEST_F(CrossPromotionTest, AllInstalledLeavesTheButtonHiddenEvenOnTheHub) {
    static_cast<FakeAndroidBridge&>(Platform::current().android()).activity().installedPackages = {
        builtIn(0), builtIn(1)};
    start("n.0|n.1");
    game->selectGame(Screen::Hub);
    step();
    EXPECT_FALSE(button().activeSelf());  // a plate with no icon would advertise nothing
    EXPECT_EQ(panel->imageAppPanel->sprite(), nullptr);
    panel->openMoreApps();
    EXPECT_TRUE(opened.empty());
}

TEST_F(CrossPromotionTest, TheButtonShowsOnlyOncePlacedWithAnIconThoughTheHubOpenedBefore) {
    holdIcons = true;
    startScene();
    deliver("m.x|m.y");
    game->selectGame(Screen::Hub);
    // The probe has answered and the icons are on their way while the child is on the hub.
    for (int i = 0; i < 2000 && requests().size() < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        step();
    }
    ASSERT_EQ(requests().size(), 2u);
    ASSERT_TRUE(panel->isNetworkAvailable);
    game->selectGame(Screen::Hamster);
    step();
    game->selectGame(Screen::Hub);  // the hub's entry asks to show the button
    step();
    EXPECT_FALSE(button().activeSelf()) << "a blank plate while the icons load";
    holdIcons = false;
    finishLoading();
    ASSERT_TRUE(button().activeInHierarchy());
    EXPECT_EQ(panel->imageAppPanel->sprite(), panel->spritesIcons[0]);
    const float left = -camera().orthographicSize() * camera().aspect();
    EXPECT_NEAR(button().transform().position().x, left + panel->marginX, 1e-3);
    game->selectGame(Screen::Hamster);
    step();
    EXPECT_FALSE(button().activeSelf());
}

TEST_F(CrossPromotionTest, ALongListIsReadToItsBoundWithAFewDownloadsAtATime) {
    iconDelay = std::chrono::milliseconds(20);  // so that downloads overlap when they can
    std::string value;
    for (int k = 0; k < 50000; ++k) value += (k ? "|m.app" : "m.app") + std::to_string(k);
    start(value);
    EXPECT_EQ(requests().size(), VelmoraAds::MAX_APP_ENTRIES);
    EXPECT_EQ(advertised().size(), VelmoraAds::MAX_APP_ENTRIES);
    EXPECT_EQ(advertised().back(),
              "com.velmora.app" + std::to_string(VelmoraAds::MAX_APP_ENTRIES - 1));
    EXPECT_LE(panel->stringAppPackages.size(), VelmoraAds::MAX_APP_ENTRIES);
    EXPECT_GT(peakIconRequests, 1);
    EXPECT_LE(peakIconRequests, int(VelmoraAds::ICON_DOWNLOADS_AT_ONCE));
}

TEST_F(CrossPromotionTest, OneIconStays) {
    start("n.0");
    // Two and a half periods leave room for two turns, neither of which may move the index.
    advance(VelmoraAds::TIME_PER_BANNER * 2.5f);
    EXPECT_EQ(panel->appIndex, 0);
}

TEST_F(CrossPromotionTest, TwoIconsAlternateEveryEightSeconds) {
    start("n.0|n.1");
    // Half a second of offset keeps the samples away from the moment of switching. They fall half
    // a second after the first, second and third turns, giving 1, 0 and 1.
    advance(0.5f);
    std::vector<int> shown;
    for (int k = 0; k < 3; ++k) {
        advance(VelmoraAds::TIME_PER_BANNER);
        shown.push_back(panel->appIndex);
        // The index and the picture on the panel must change together.
        EXPECT_EQ(panel->imageAppPanel->sprite(),
                  panel->spritesIcons[std::size_t(panel->appIndex)]);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 0, 1}));
}

TEST_F(CrossPromotionTest, AFailedFetchLeavesNoButtonEvenOnTheHub) {
    startScene();
    remote().fail();
    step(3);
    game->selectGame(Screen::Hub);
    step();
    EXPECT_FALSE(button().activeSelf());
    EXPECT_FALSE(panel->isSequenceRunning("loadMoreAppsFirebase"));
}

TEST_F(CrossPromotionTest, AParentReachesTheStoreThroughTheGate) {
    start("m.x");
    game->selectGame(Screen::Hub);
    step();
    ASSERT_TRUE(button().activeInHierarchy());
    const auto& analytics = static_cast<FakeAnalytics&>(Platform::current().analytics());
    tap(Vec2(button().transform().position()));
    EXPECT_TRUE(opened.empty());  // the gate first
    typeTheGateAnswer();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0],
              Platform::current().settings().storeWebAddress +
                  "/store/apps/details?id=com.velmora.x&referrer=utm_source%3Dbramblecove"
                  "%26utm_campaign%3Dmoreapps");
    ASSERT_EQ(analytics.events().size(), 1u);
    EXPECT_EQ(analytics.events()[0].name, "velmoraAds");
    EXPECT_EQ(analytics.events()[0].parameters.at("moreApps"), "x");
    EXPECT_TRUE(panel->isSequenceRunning("switchAdsTimer"));
}

TEST_F(CrossPromotionTest, TheStoreOpensTheAppTappedEvenIfTheIconTurnedWhileTheGateWasUp) {
    start("m.x|n.0");
    game->selectGame(Screen::Hub);
    step();
    tap(Vec2(button().transform().position()));
    advance(VelmoraAds::TIME_PER_BANNER + 0.5f);
    ASSERT_EQ(panel->appIndex, 1);
    typeTheGateAnswer();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("id=com.velmora.x&"), std::string::npos) << opened[0];
}

TEST_F(CrossPromotionTest, TheButtonSitsInsideTheTopLeftCornerOfTheView) {
    start("n.0");
    const Camera& cam = camera();
    const Vec3 at = button().transform().position();
    // The orthographic size is half the view's height, so multiplying by the aspect gives half its
    // width. With a size of 5 and an aspect of 2, the left edge lies at -10 and the button at -10
    // + marginX.
    const float halfWidth = cam.orthographicSize() * cam.aspect();
    EXPECT_NEAR(at.x, -halfWidth + panel->marginX, 1e-3);
    EXPECT_NEAR(at.y, cam.orthographicSize() - panel->marginY, 1e-3);
    EXPECT_TRUE(panel->spriteRenderTopFrame->object().activeSelf());
    EXPECT_FALSE(panel->spriteRenderBottomFrame->object().activeSelf());
}

namespace {
bool mapped(std::string_view library) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(library) != std::string::npos) return true;
    return false;
}

/// The desktop remote configuration, fetched through the platform's HTTP client.
class FirstRequestTest : public CrossPromotionTest {
protected:
    void adjustPlatform(Platform::Parts& parts) override {
        CrossPromotionTest::adjustPlatform(parts);
        parts.remoteConfig = std::make_unique<DesktopRemoteConfig>(
            server.url("/remote-config.json"), [http = parts.http.get()](const std::string& url) {
                const HttpResponse r = http->fetch(url);
                return DesktopRemoteConfig::Fetched{r.text(), r.error};
            });
    }
};
}  // namespace

TEST_F(FirstRequestTest, TheRemoteFetchWaitsForTheFirstFrameSoNoHttpLibraryIsMappedAtIt) {
    if (mapped("/libcurl")) GTEST_SKIP() << "an earlier test in this process made a request";
    loadPlayScene();  // builds the scene and runs its first frame
    EXPECT_FALSE(mapped("/libcurl"));
    EXPECT_FALSE(mapped("/libgnutls"));
    panel = VelmoraAds::instance.get();
    for (int i = 0; i < 5000 && panel->spritesIcons.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        step();
    }
    EXPECT_EQ(advertised(), std::vector<std::string>{"com.velmora.x"});
    EXPECT_TRUE(mapped("/libcurl"));
}
