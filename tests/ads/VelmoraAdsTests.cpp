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
#include "platform/remote/FakeRemoteConfig.h"
#include "platform/render/Camera.h"
#include "platform/render/PngImage.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/LocalServer.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/UIRect.h"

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

// Serves the probe page and the icons from a local server, and records which icons were asked for
// and which links were opened. Tests call start with a remote list, then look at the panel.
class CrossPromotionTest : public GameTest {
protected:
    void SetUp() override {
        auto& s = server.server;
        s.Get("/probe", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("<html itemtype=\"publisher-probe\">", "text/html");
        });
        // The captured part is the whole package identifier, without the .png ending.
        s.Get(R"(/assets/api/(.*)\.png)", [this](const httplib::Request& q, httplib::Response& r) {
            const std::string id = q.matches[1];
            {
                // The handler runs on a server thread while the test thread may be reading the
                // list.
                std::lock_guard lock(mutex);
                iconRequests.push_back(id);
            }
            // Two ways for a download to fail: an error status, and a successful answer whose body
            // is no picture.
            if (id == "com.velmora.missing") {
                r.status = 404;
            } else if (id == "com.velmora.text") {
                r.set_content("not an image", "text/plain");
            } else {
                r.set_content(pngIcon(), "image/png");
            }
        });
        // Started before the base class sets up, because adjustPlatform needs the server's
        // addresses.
        server.start();
        GameTest::SetUp();
    }
    void adjustPlatform(Platform::Parts& parts) override {
        parts.settings.probeAddress = server.url("/probe");
        parts.settings.probeMarker = "publisher-probe";
        parts.settings.serverBaseUrl = server.url("");
        // Read while the platform is being set up, so a test that fills `installed` in its own
        // body is too late and must change the fake activity instead.
        static_cast<FakeAndroidBridge&>(*parts.android).activity().installedPackages = installed;
        // Keeps the link for the test to check and reports success, so no browser is involved.
        parts.urlOpener = std::make_unique<UrlOpener>([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }

    /// The play scene with the remote list `value`, loaded to the end.
    void start(const std::string& value) {
        loadPlayScene();
        game = Object::find("Game")->getComponent<Game>();
        panel = VelmoraAds::instance.get();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(panel, nullptr);
        static_cast<FakeRemoteConfig&>(Platform::current().remoteConfig())
            .succeed({{VelmoraAds::FIREBASE_KEY_VELMORA_APPS, value}});
        step();  // the queued request starts the loading
        // Icons come over a real connection, so stepping frames is not enough: each turn also
        // gives the server 2 ms of real time. 2000 turns bound the wait to about four seconds plus
        // the frames themselves.
        for (int i = 0; i < 2000 && panel->isSequenceRunning("loadMoreAppsFirebase"); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            step();
        }
        ASSERT_FALSE(panel->isSequenceRunning("loadMoreAppsFirebase"));
        step();  // the rotation timer starts on the next frame
    }
    // The identifiers in list order, leaving out empty slots.
    std::vector<std::string> advertised() const {
        std::vector<std::string> ids;
        for (const std::string& id : panel->stringAppPackages)
            if (!id.empty()) ids.push_back(id);
        return ids;
    }
    Object& button() const { return *panel->buttonMoreApps; }
    std::vector<std::string> requests() {
        // Returns a copy made under the lock, so the caller can compare it without holding the
        // mutex.
        std::lock_guard lock(mutex);
        return iconRequests;
    }
    // Taps the centre of a UI object found by name, converting its screen position to the world
    // position that tap expects.
    void press(const std::string& name) {
        Object* o = Object::find(name);
        ASSERT_NE(o, nullptr) << name;
        const Vec2 world(
            camera().screenToWorld(Vec3(o->getComponent<UIRect>()->screenRect().center(), 0.f)));
        tap(world);
    }
    void typeTheGateAnswer() {
        // Reads the three expected digits from the open gate and presses the key named after each,
        // such as Key7 for a 7.
        Model::ParentalControl& gate = *MainModel::instance->parentalControl;
        ASSERT_TRUE(gate.isOpen());
        for (int i = 0; i < 3; ++i) press("Key" + std::to_string(gate.passBlockPanel[i]));
    }

    LocalServer server;
    // Guards iconRequests, the one list that the server's handlers write.
    std::mutex mutex;
    std::vector<std::string> iconRequests;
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

TEST_F(CrossPromotionTest, AllInstalledHidesTheButtonUntilTheHubShowsItEmptyAndItsTapDoesNothing) {
    // The fixture has already set up the platform, so the installed apps are changed on the fake
    // activity itself.
    static_cast<FakeAndroidBridge&>(Platform::current().android()).activity().installedPackages = {
        builtIn(0), builtIn(1)};
    start("n.0|n.1");
    EXPECT_FALSE(button().activeSelf());
    // Selecting the hub activates the button even though no app is left, which is why the empty
    // picture and the tap need checking.
    game->selectGame(1);
    step();
    ASSERT_TRUE(button().activeInHierarchy());
    EXPECT_EQ(panel->imageAppPanel->sprite(), nullptr);
    panel->openMoreApps();
    EXPECT_TRUE(opened.empty());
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
    // Does not use start, which makes the fetch succeed. Unlike a list whose apps are all
    // installed, a failed fetch keeps the button hidden on the hub too.
    loadPlayScene();
    panel = VelmoraAds::instance.get();
    static_cast<FakeRemoteConfig&>(Platform::current().remoteConfig()).fail();
    step(3);
    Object::find("Game")->getComponent<Game>()->selectGame(1);
    step();
    EXPECT_FALSE(panel->buttonMoreApps->activeSelf());
}

TEST_F(CrossPromotionTest, AParentReachesTheStoreThroughTheGate) {
    start("m.x");
    game->selectGame(1);
    step();
    ASSERT_TRUE(button().activeInHierarchy());
    const auto& analytics = static_cast<FakeAnalytics&>(Platform::current().analytics());
    tap(Vec2(button().transform().position()));
    EXPECT_TRUE(opened.empty());  // the gate first
    typeTheGateAnswer();
    ASSERT_EQ(opened.size(), 1u);
    // The referrer is percent-encoded: %3D is "=" and %26 is "&". Both utm values thus stay inside
    // the one referrer parameter instead of becoming parameters of the store link.
    EXPECT_EQ(opened[0],
              Platform::current().settings().storeWebAddress +
                  "/store/apps/details?id=com.velmora.x&referrer=utm_source%3Dbramblecove"
                  "%26utm_campaign%3Dmoreapps");
    ASSERT_EQ(analytics.events().size(), 1u);
    EXPECT_EQ(analytics.events()[0].name, "velmoraAds");
    // The event carries the name without its com.velmora. prefix.
    EXPECT_EQ(analytics.events()[0].parameters.at("moreApps"), "x");
    // Opening the store must not stop the rotation.
    EXPECT_TRUE(panel->isSequenceRunning("switchAdsTimer"));
}

TEST_F(CrossPromotionTest, TheStoreOpensTheAppTappedEvenIfTheIconTurnedWhileTheGateWasUp) {
    start("m.x|n.0");
    game->selectGame(1);
    step();
    tap(Vec2(button().transform().position()));
    // Long enough for one turn, so the icon goes from index 0 to 1 while the gate is still open.
    // The store must still get the app that was showing at the tap.
    advance(VelmoraAds::TIME_PER_BANNER + 0.5f);
    ASSERT_EQ(panel->appIndex, 1);
    typeTheGateAnswer();
    ASSERT_EQ(opened.size(), 1u);
    // The closing "&" makes the whole identifier match, not just the beginning of a longer one.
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
