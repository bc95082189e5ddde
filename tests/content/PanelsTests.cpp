// The parents' side of the play scene as it is wired: the opening's texts in the device's
// language, the gate in front of the language choice and the privacy policy, and the panels'
// sizes on real screens. Positions are read from the scene.
#include "support/GameTest.h"

#include "app/Game.h"
#include "app/MainModel.h"
#include "content/PlayScene.h"
#include "gate/ParentalControl.h"
#include "localisation/MultilanguageManager.h"
#include "platform/render/Camera.h"
#include "platform/services/KeyValueStore.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIText.h"

#include <cmath>
#include <string>

namespace {
class ParentsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine().setScreenSize(screen);
        loadPlayScene();
        step();  // the opening's labels fill themselves on their first frame
        gate = MainModel::instance->parentalControl.get();
        ASSERT_NE(gate, nullptr);
    }
    void adjustPlatform(Platform::Parts& parts) override {
        parts.language = language;
        parts.settings.probeAddress = "http://127.0.0.1:1/";  // no network
    }
    static UIRect* rect(const std::string& name) {
        Object* o = Object::find(name);
        return o ? o->getComponent<UIRect>() : nullptr;
    }
    static std::string caption(const std::string& button) {
        return Object::find(button)->getComponentInChildren<UIText>()->text();
    }
    /// A tap at the centre of a UI element, as a finger would.
    void press(const std::string& name) {
        UIRect* r = rect(name);
        ASSERT_NE(r, nullptr) << name;
        const Vec2 world(camera().screenToWorld(Vec3(r->screenRect().center(), 0.f)));
        tap(world);
    }
    void typeTheAnswer() {
        for (int i = 0; i < 3; ++i) press("Key" + std::to_string(gate->passBlockPanel[i]));
    }
    SystemLanguage language = SystemLanguage::Spanish;
    Vec2i screen{2400, 1080};
    Model::ParentalControl* gate = nullptr;
};
}  // namespace

TEST_F(ParentsTest, TheOpeningSpeaksTheDevicesLanguage) {
    EXPECT_EQ(caption("ParentsButton"), "Padres");
    EXPECT_EQ(caption("PrivacyButton"), "Privacidad");
}

TEST_F(ParentsTest, AParentChangesTheLanguageBehindTheGate) {
    press("ParentsButton");
    EXPECT_TRUE(gate->isOpen());
    EXPECT_FALSE(Object::find("LanguagePanel"));
    typeTheAnswer();
    EXPECT_FALSE(gate->isOpen());
    ASSERT_TRUE(Object::find("LanguagePanel"));
    press("Language-language_portuguese");
    EXPECT_EQ(Game::game, 0);
    EXPECT_FALSE(Object::find("LanguagePanel"));
    EXPECT_EQ(caption("ParentsButton"), "Pais");
    EXPECT_EQ(Platform::current().store().getInt("LENGUAGE"), 2);
}

TEST_F(ParentsTest, KeysAnswerOnTheDownFrameAndTheGateKeepsTapsOffTheWorld) {
    press("ParentsButton");
    UIRect* key = rect("Key" + std::to_string(gate->passBlockPanel[0]));
    touchDown(Vec2(camera().screenToWorld(Vec3(key->screenRect().center(), 0.f))));
    step();
    EXPECT_EQ(gate->indexNumberPass, 1);
    touchUp(Vec2(camera().screenToWorld(Vec3(key->screenRect().center(), 0.f))));
    step();
    // The play button lies under the open gate: a tap there does not leave the opening.
    Object* play = Object::find("PlayButton");
    tap(Vec2(play->transform().position()));
    EXPECT_EQ(Game::game, 0);
    press("ParentalGate-Panel-Close");
    EXPECT_FALSE(gate->isOpen());
    EXPECT_FALSE(Object::find("ParentalGate"));
    tap(Vec2(play->transform().position()));
    EXPECT_EQ(Game::game, 1);
}

TEST_F(ParentsTest, ThePrivacyPolicyOpensBehindTheGateAndSaysWhenThereIsNoNetwork) {
    press("PrivacyButton");
    EXPECT_TRUE(gate->isOpen());
    typeTheAnswer();
    step();
    ASSERT_TRUE(Object::find("NoNetworkModal"));
    EXPECT_FALSE(Object::find("PrivatePolicyModal"));
    EXPECT_EQ(Object::find("NoNetworkText")->getComponent<UIText>()->text(),
              "Conéctate a internet\ny vuelve a intentarlo.");
    press("NoNetworkModal-Panel-Close");
    EXPECT_FALSE(Object::find("NoNetworkModal"));
}

namespace {
/// Every panel laid out on screens from 4:3 to 21:9.
class PanelFitTest : public ParentsTest, public ::testing::WithParamInterface<Vec2i> {
protected:
    void SetUp() override {
        screen = GetParam();
        ParentsTest::SetUp();
    }
};
}  // namespace

TEST_P(PanelFitTest, PanelsFitTheScreenAndKeysAreAtLeast48dp) {
    // 48 dp on a 6-inch 2400x1080 phone (about 439 pixels per inch), in this screen's pixels
    // for the same physical height of screen.
    const float phonePpi = std::hypot(2400.f, 1080.f) / 6.f;
    const float minPixels = 48.f / 160.f * phonePpi * float(screen.y) / 1080.f;
    press("ParentsButton");
    typeTheAnswer();  // opens the language panel too
    for (Object* o : {Object::find("PrivatePolicyModal"), Object::find("NoNetworkModal")}) {
        EXPECT_EQ(o, nullptr);
    }
    MainModel::instance->privatePolicyModal->setActive(true);
    MainModel::instance->noNetworkModal->setActive(true);
    gate->openUnlockPanel();
    advance(0.5f);  // where the panels come to rest once they have slid in
    const Rect screenRect(0, 0, float(screen.x), float(screen.y));
    for (const char* panel :
         {"ParentalGate-Panel", "PrivatePolicyModal-Panel", "NoNetworkModal-Panel",
          "LanguagePanel-Panel", "ParentsButton", "PrivacyButton"}) {
        ASSERT_NE(rect(panel), nullptr) << panel;
        const Rect r = rect(panel)->screenRect();
        EXPECT_TRUE(screenRect.contains(r.min()) && r.max().x <= screenRect.width &&
                    r.max().y <= screenRect.height)
            << panel;
    }
    for (int digit = 0; digit < 10; ++digit) {
        const Rect r = rect("Key" + std::to_string(digit))->screenRect();
        EXPECT_GE(std::min(r.width, r.height), minPixels) << digit;
    }
    EXPECT_GE(rect("ParentalGate-Panel-Close")->screenRect().height, minPixels);
}

INSTANTIATE_TEST_SUITE_P(Screens, PanelFitTest,
                         ::testing::Values(Vec2i{2048, 1536}, Vec2i{2400, 1080},
                                           Vec2i{2520, 1080}));

TEST_F(ParentsTest, TheGateDropsInEachTimeItOpens) {
    for (int visit = 0; visit < 2; ++visit) {
        gate->openUnlockPanel();
        step();
        const float sliding = rect("ParentalGate-Panel")->screenRect().center().y;
        advance(0.5f);
        const float rest = rect("ParentalGate-Panel")->screenRect().center().y;
        EXPECT_GT(sliding, rest + 100.f) << visit;
        advance(0.5f);
        EXPECT_EQ(rect("ParentalGate-Panel")->screenRect().center().y, rest) << visit;
        press("ParentalGate-Panel-Close");
        EXPECT_FALSE(gate->isOpen());
    }
}
