/*
 * Checks the start-up of MainModel, its counting towards an interstitial, the hidden key sequence
 * and the privacy policy download. The fixture builds the scene objects the model refers to and
 * then activates the model, so the services are up before a test body begins. Ads and Android are
 * fakes whose loads, dismissals and UI-thread work the tests trigger by hand. The policy tests run
 * a real HTTP server on a second thread, which must be listening before the model's platform is
 * set up.
 */
#include "support/GameTest.h"

#include "ads/Admob.h"
#include "app/MainModel.h"
#include "gate/ParentalControl.h"
#include "input/TouchHandlerExtended.h"
#include "localisation/MultilanguageManager.h"
#include "localisation/MultilanguageSounds.h"
#include "localisation/MultilanguageStrings.h"
#include "platform/ads/FakeInterstitialAd.h"
#include "platform/ads/FakeMediationTestSuite.h"
#include "platform/android/FakeAndroidBridge.h"
#include "platform/core/Log.h"
#include "platform/ui/UIText.h"

#include <httplib.h>

#include <atomic>
#include <thread>

using Model::ParentalControl;

namespace {
class MainModelTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        build();
    }
    /// The scene content the model expects, then the model itself.
    MainModel* build() {
        // The fixture's pointers are overwritten by each call, so a test that builds twice must
        // first save those it still needs.
        Object* gateObject = Object::create("Gate");
        gate = gateObject->addComponent<ParentalControl>();
        gateObject->setActive(false);
        policyModal = Object::create("PolicyModal");
        policyText = policyModal->addComponent<UIText>();
        policyModal->setActive(false);
        noNetwork = Object::create("NoNetworkModal");
        noNetwork->setActive(false);
        Object* o = Object::create("Model");
        o->setActive(false);
        auto* model = o->addComponent<MainModel>();
        model->parentalControl = gate;
        model->privatePolicy = policyText;
        model->privatePolicyModal = policyModal;
        model->noNetworkModal = noNetwork;
        // Activation comes last, so the model wakes with its gate and panels already assigned.
        o->setActive(true);
        return model;
    }
    ParentalControl* gate = nullptr;
    Object* policyModal = nullptr;
    UIText* policyText = nullptr;
    Object* noNetwork = nullptr;
};
}  // namespace

TEST_F(MainModelTest, StartUpStartsTheServicesAndRegistersTheHiddenSequence) {
    EXPECT_TRUE(Model::MultilanguageManager::instance);
    EXPECT_TRUE(MultilanguageSounds::instance);
    EXPECT_TRUE(MultilanguageStrings::instance);
    EXPECT_NE(Object::find("[TouchHandler]"), nullptr);
    ASSERT_TRUE(Admob::instance);
    EXPECT_EQ(Admob::instance->timesToShowInterstitial, 2);
    ASSERT_TRUE(ads().fakeTestSuite().adRequest.has_value());
    step();  // the wrapper's first loads
    ASSERT_FALSE(ads().requests.empty());
    for (const AdRequest& request : ads().requests)
        EXPECT_EQ(request.childDirectedTreatment(), std::optional(true));
    EXPECT_TRUE(ads().fakeTestSuite().hasDismissedHandler());
    EXPECT_TRUE(MainModel::instance->activity);
    ASSERT_EQ(gate->secretActions.size(), 1u);
    const auto& keys = Platform::current().settings().hiddenKeySequence;
    // The gate stores each key one higher than the settings do: key 0 is kept as 1.
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(gate->secretActions[0].secretCode[i], keys[i] + 1);
}

TEST_F(MainModelTest, ASecondModelStaysInertAndAReloadStartsNothingTwice) {
    MainModel* first = MainModel::instance.get();
    ParentalControl* firstGate = gate;
    build();
    EXPECT_EQ(MainModel::instance.get(), first);
    // The second model leaves its own gate without a secret action, which shows that it skipped
    // the start-up work.
    EXPECT_TRUE(gate->secretActions.empty());

    Object::destroy(&first->object());
    Object::destroy(&firstGate->object());
    // A frame passes after the destroys, so the next build meets no earlier model and takes over
    // as the instance, while the services from the first start remain.
    step();
    Admob* admob = Admob::instance.get();
    auto* manager = Model::MultilanguageManager::instance.get();
    MainModel* second = build();
    step();
    EXPECT_EQ(MainModel::instance.get(), second);
    EXPECT_EQ(Admob::instance.get(), admob);
    EXPECT_EQ(Model::MultilanguageManager::instance.get(), manager);
    EXPECT_EQ(gate->secretActions.size(), 1u);
}

TEST_F(MainModelTest, TheIncrementRoundsHalfToEven) {
    // The values fit this rule: under 3 seconds gives 0, otherwise round to a whole second and
    // take 1 plus the number of full thirties. So 29.4 becomes 29 and gives 1, while 29.5 becomes
    // 30 and gives 2. The limit of 3 applies before rounding, since 2.9 gives 0.
    const std::pair<double, int> cases[] = {{0, 0},    {2.9, 0},  {3.0, 1},  {10, 1},
                                            {29.4, 1}, {29.5, 2}, {30.5, 2}, {44.5, 2},
                                            {45.5, 2}, {60, 3},   {88.5, 3}, {89.5, 4}};
    for (const auto& [elapsed, increment] : cases)
        EXPECT_EQ(MainModel::interstitialIncrement(elapsed), increment) << elapsed;
}

TEST_F(MainModelTest, TheHubsReturnsCountIntoTheWrapper) {
    step();
    ads().lastInterstitial()->completeLoad();
    MainModel& model = *MainModel::instance;
    auto shows = [&] { return ads().count("interstitial.show"); };
    advance(10.f);
    model.ShowInterstitial();  // 1
    EXPECT_EQ(shows(), 0u);
    advance(2.9f);
    model.ShowInterstitial();  // too soon: nothing, and the mark moves on
    advance(2.9f);
    // Only 2.9 seconds have passed since the previous call. Had that call left the mark alone, 5.8
    // seconds would count as 1 and bring the total to the 2 that shows an ad.
    model.ShowInterstitial();
    EXPECT_EQ(shows(), 0u);
    EXPECT_EQ(Admob::instance->times, 1);
    advance(10.f);
    model.ShowInterstitial();  // 1 + 1
    EXPECT_EQ(shows(), 1u);
}

TEST_F(MainModelTest, TheHiddenSequenceOpensTheSuiteOnTheUiThread) {
    std::vector<std::string> lines;
    // The sink holds a reference to the local vector, so it has to be removed before the test
    // returns.
    Log::setSink([&](LogLevel, const std::string& text) { lines.emplace_back(text); });
    gate->openUnlockPanel();
    for (int key : Platform::current().settings().hiddenKeySequence) gate->pressKeyUnlockPanel(key);
    auto& activity = static_cast<FakeAndroidBridge&>(Platform::current().android()).activity();
    // The last key only queues the work: the suite opens when the activity runs its single
    // UI-thread task.
    EXPECT_EQ(ads().fakeTestSuite().showCount, 0);
    EXPECT_EQ(activity.runUiThreadWork(), 1);
    EXPECT_EQ(ads().fakeTestSuite().showCount, 1);
    ads().fakeTestSuite().dismiss();
    Log::setSink({});
    EXPECT_NE(std::find(lines.begin(), lines.end(), "HandleMeditionTestSuiteDismissed event"),
              lines.end());
}

namespace {
/// The publisher's server and the probe page, on 127.0.0.1.
class PolicyTest : public MainModelTest {
protected:
    // The server comes first because the base SetUp reads the port, through adjustPlatform, when
    // it creates the platform.
    void SetUp() override {
        server.Get("/", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"(<html itemscope itemtype="http://schema.org/WebPage">)",
                            "text/html");
        });
        server.Get("/assets/privacy-policy.txt",
                   [this](const httplib::Request&, httplib::Response& res) {
                       ++policyRequests;
                       // Status and body are read at request time, so a test may change them after
                       // SetUp, but only before it opens the policy, as this handler runs on a
                       // server thread.
                       res.status = status;
                       res.set_content(body, "text/plain");
                   });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
        MainModelTest::SetUp();
    }
    void TearDown() override {
        MainModelTest::TearDown();
        // The server stops only after the engine is down, and the thread must be joined before its
        // destructor runs, or the program would terminate.
        server.stop();
        thread.join();
    }
    void adjustPlatform(Platform::Parts& parts) override {
        const std::string base = "http://127.0.0.1:" + std::to_string(port);
        parts.settings.serverBaseUrl = base;
        // Only the probe is pointed at a port where no server is expected. The policy address
        // stays reachable, so a request count of 0 means that the model chose not to download.
        parts.settings.probeAddress = networkUp ? base + "/" : "http://127.0.0.1:1/";
        parts.settings.probeMarker = "schema.org/WebPage";
    }
    /// Frames until the panels show (the download runs on a worker).
    void waitForPanel() {
        // Gives the worker at least 1.2 seconds of real time. Running out is not reported here;
        // the caller's expectations on the panels then fail.
        for (int i = 0; i < 600 && !policyModal->activeSelf() && !noNetwork->activeSelf(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            step();
        }
    }
    httplib::Server server;
    std::thread thread;
    int port = 0;
    bool networkUp = true;
    int status = 200;
    std::string body = "We collect nothing.\nNothing at all.";
    std::atomic<int> policyRequests{0};
};

class NoNetworkTest : public PolicyTest {
protected:
    void SetUp() override {
        // Must be set before the base SetUp, where adjustPlatform picks the probe address from it.
        networkUp = false;
        PolicyTest::SetUp();
    }
};
}  // namespace

TEST_F(PolicyTest, TheDownloadedPolicyOpensItsPanel) {
    MainModel::instance->openPrivatePolicy();
    waitForPanel();
    EXPECT_TRUE(policyModal->activeSelf());
    EXPECT_FALSE(noNetwork->activeSelf());
    EXPECT_EQ(policyText->text(), body);
}

TEST_F(PolicyTest, ALongPolicyArrivesWhole) {
    // The sentence has 41 characters, so the loop stops after 976 copies, at 40016 bytes.
    body.clear();
    while (body.size() < 40000) body += "Nothing is collected, nothing is shared. ";
    MainModel::instance->openPrivatePolicy();
    waitForPanel();
    EXPECT_TRUE(policyModal->activeSelf());
    EXPECT_EQ(policyText->text(), body);
}

TEST_F(PolicyTest, AServerErrorShowsError) {
    // Affects the policy file alone. The probe page still answers normally, so the error text
    // appears in the policy panel and not in the network one.
    status = 500;
    MainModel::instance->openPrivatePolicy();
    waitForPanel();
    EXPECT_TRUE(policyModal->activeSelf());
    EXPECT_EQ(policyText->text(), "Error");
}

TEST_F(PolicyTest, TextThatIsNotUtf8ShowsError) {
    // The byte E9 opens a three-byte UTF-8 sequence, but the text ends right after it.
    body = "caf\xe9";
    MainModel::instance->openPrivatePolicy();
    waitForPanel();
    EXPECT_EQ(policyText->text(), "Error");
}

TEST_F(PolicyTest, TwoQuickOpensRunTwoSequences) {
    MainModel& model = *MainModel::instance;
    step();  // loadAdmob is over
    ASSERT_EQ(model.runningSequenceCount(), 0u);
    model.openPrivatePolicy();
    model.openPrivatePolicy();
    EXPECT_EQ(model.runningSequenceCount(), 2u);
    // Waits for the sequences and not for a panel, because the first download can open the panel
    // while the second is still running.
    for (int i = 0; i < 600 && model.runningSequenceCount() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        step();
    }
    EXPECT_EQ(policyRequests, 2);
    EXPECT_TRUE(policyModal->activeSelf());
    EXPECT_EQ(policyText->text(), body);
}

TEST_F(NoNetworkTest, NoNetworkShowsItsPanelAndDownloadsNothing) {
    MainModel::instance->openPrivatePolicy();
    waitForPanel();
    EXPECT_TRUE(noNetwork->activeSelf());
    EXPECT_FALSE(policyModal->activeSelf());
    EXPECT_EQ(policyRequests, 0);
}
