// The parents' side of the play scene as it is wired: the opening's texts in the device's
// language, the gate in front of the language choice and the privacy policy, the back key, the
// gate's rests, and the panels' and controls' sizes on real screens. Positions are read from the
// scene.
#include "support/GameTest.h"

#include "app/Game.h"
#include "app/MainModel.h"
#include "audio/MusicManager.h"
#include "audio/SoundEffects.h"
#include "content/PlayScene.h"
#include "gate/ParentalControl.h"
#include "input/TouchEvent.h"
#include "localisation/MultilanguageManager.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/KeyValueStore.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIText.h"

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

namespace {
/// A 6.4-inch 2400 x 1080 phone has 2.57 pixels a dp; a thumb wants 48 dp.
constexpr float kPhonePixelsPerDp = 1080.f / 420.f;
constexpr float kThumbDp = 48.f;
/// Long enough for a closing panel to have slid away.
constexpr float kSlideOut = 0.4f;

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
    Vec2 worldAt(const std::string& name) {
        UIRect* r = rect(name);
        EXPECT_NE(r, nullptr) << name;
        return r ? Vec2(camera().screenToWorld(Vec3(r->screenRect().center(), 0.f))) : Vec2(0.f);
    }
    /// A tap at the centre of a UI element, as a finger would.
    void press(const std::string& name) { tap(worldAt(name)); }
    void typeTheAnswer() {
        for (int i = 0; i < 3; ++i) press("Key" + std::to_string(gate->passBlockPanel[i]));
    }
    /// A key that is not the first digit asked.
    std::string wrongKey() const {
        return "Key" + std::to_string(gate->passBlockPanel[0] == 9 ? 0 : 9);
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
    EXPECT_EQ(caption("ParentsButton"), "Pais");
    advance(kSlideOut);
    EXPECT_EQ(currentScreen(), Screen::Opening);
    EXPECT_FALSE(Object::find("LanguagePanel"));
    EXPECT_EQ(Platform::current().store().getInt("LENGUAGE"), 2);
}

TEST_F(ParentsTest, KeysAnswerOnTheDownFrameAndTheGateKeepsTapsOffTheWorld) {
    press("ParentsButton");
    const Vec2 key = worldAt("Key" + std::to_string(gate->passBlockPanel[0]));
    touchDown(key);
    step();
    EXPECT_EQ(gate->indexNumberPass, 1);
    touchUp(key);
    step();
    // The play button lies under the open gate: a tap there does not leave the opening.
    Object* play = Object::find("PlayButton");
    tap(Vec2(play->transform().position()));
    EXPECT_EQ(currentScreen(), Screen::Opening);
    press("ParentalGate-Panel-Close");
    EXPECT_FALSE(gate->isOpen());
    tap(Vec2(play->transform().position()));  // still falling away: it keeps the tap too
    EXPECT_EQ(currentScreen(), Screen::Opening);
    advance(kSlideOut);
    EXPECT_FALSE(Object::find("ParentalGate"));
    tap(Vec2(play->transform().position()));
    EXPECT_EQ(currentScreen(), Screen::Hub);
}

TEST_F(ParentsTest, ThePrivacyPolicyOpensBehindTheGateAndSaysWhenThereIsNoNetwork) {
    press("PrivacyButton");
    EXPECT_TRUE(gate->isOpen());
    typeTheAnswer();
    // The probe answers from an HTTP worker, a few frames later.
    for (int i = 0; i < 2000 && !Object::find("NoNetworkModal"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        step();
    }
    step();  // its text fills itself on its first frame
    ASSERT_TRUE(Object::find("NoNetworkModal"));
    EXPECT_FALSE(Object::find("PrivatePolicyModal"));
    EXPECT_EQ(Object::find("NoNetworkText")->getComponent<UIText>()->text(),
              "Conéctate a internet\ny vuelve a intentarlo.");
    press("NoNetworkModal-Panel-Close");
    advance(kSlideOut);
    EXPECT_FALSE(Object::find("NoNetworkModal"));
}

TEST_F(ParentsTest, TheBackKeyClosesTheTopmostDialogAsItsCloseControlDoes) {
    press("ParentsButton");
    typeTheAnswer();
    ASSERT_TRUE(Object::find("LanguagePanel"));
    gate->openUnlockPanel();  // the gate over the language choice
    advance(0.5f);
    press(wrongKey());

    pressBack();
    step();
    EXPECT_FALSE(gate->isOpen());
    EXPECT_EQ(gate->rest.failures(), 1) << "closed after a wrong key: a failed opening";
    EXPECT_TRUE(Object::find("LanguagePanel"));
    pressBack();  // the gate is still falling away: the key waits for it, nothing else closes
    step();
    EXPECT_TRUE(Object::find("LanguagePanel"));
    advance(kSlideOut);
    EXPECT_FALSE(Object::find("ParentalGate"));

    pressBack();
    step();
    advance(kSlideOut);
    EXPECT_FALSE(Object::find("LanguagePanel"));
    EXPECT_EQ(currentScreen(), Screen::Opening);

    // Each opens again as it was, its panel sliding in.
    press("ParentsButton");
    advance(0.5f);
    EXPECT_TRUE(gate->isOpen());
    EXPECT_TRUE(rect("ParentalGate-Panel")->isActiveAndEnabled());
}

TEST_F(ParentsTest, AfterFailedOpeningsInARowTheParentsButtonOnlyShakesForAWhile) {
    Object* parents = Object::find("ParentsButton");
    const Vec3 at = parents->transform().position();
    auto turn = [parents] { return parents->transform().localEulerAngles().z; };
    for (int opening = 0; opening < 3; ++opening) {
        press("ParentsButton");
        ASSERT_TRUE(gate->isOpen()) << opening;
        advance(0.5f);
        press(wrongKey());
        press("ParentalGate-Panel-Close");
        advance(kSlideOut);
    }
    press("ParentsButton");
    EXPECT_FALSE(gate->isOpen());
    EXPECT_FALSE(Object::find("ParentalGate"));
    step(5);
    EXPECT_GT(std::abs(turn()), 1.f) << "it shakes its head: not now";
    advance(1.f);
    EXPECT_LT(std::abs(turn()), 1e-3f);
    EXPECT_EQ(parents->transform().position(), at);

    advance(30.f);
    press("ParentsButton");
    EXPECT_TRUE(gate->isOpen());
    typeTheAnswer();  // a success: the count starts again
    EXPECT_EQ(gate->rest.failures(), 0);
}

TEST_F(ParentsTest, AParentWhoOpensAndClosesTheGateIsNeverKeptOut) {
    for (int opening = 0; opening < 6; ++opening) {
        press("ParentsButton");
        ASSERT_TRUE(gate->isOpen()) << opening;
        advance(0.5f);
        press("ParentalGate-Panel-Close");
        advance(kSlideOut);
    }
    EXPECT_FALSE(gate->isResting());
}

TEST_F(ParentsTest, TheHubsSoundsSwitchAnswersOnlyBehindTheGate) {
    Object::find("Game")->getComponent<Game>()->selectGame(Screen::Hub);
    step();
    Object* button = Object::find("SoundsButton");
    ASSERT_NE(button, nullptr);
    auto* art = button->getComponent<SpriteRenderer>();
    const auto on = art->sprite();
    tap(Vec2(button->transform().position()));
    EXPECT_TRUE(gate->isOpen());
    EXPECT_TRUE(Model::SoundEffects::isEnabled());
    advance(0.5f);
    typeTheAnswer();
    EXPECT_FALSE(Model::SoundEffects::isEnabled());
    EXPECT_EQ(Platform::current().store().getInt(Model::SoundEffects::CONFIG_KEY, 1), 0);
    EXPECT_NE(art->sprite(), on);
    EXPECT_TRUE(Model::MusicManager::instance->isEnabled()) << "the music has a switch of its own";
    tap(Vec2(button->transform().position()));
    advance(0.5f);
    typeTheAnswer();
    EXPECT_TRUE(Model::SoundEffects::isEnabled());
    EXPECT_EQ(art->sprite(), on);

    // While the gate rests the switch shakes its head, though its corner anchor holds it.
    for (int opening = 0; opening < 3; ++opening) {
        gate->openUnlockPanel();
        gate->pressKeyUnlockPanel(gate->passBlockPanel[0] == 9 ? 0 : 9);
        gate->closeUnlockPanel();
        gate->object().setActive(false);
    }
    tap(Vec2(button->transform().position()));
    step(3);
    EXPECT_FALSE(gate->isOpen());
    EXPECT_GT(std::abs(button->transform().localEulerAngles().z), 1.f);
    EXPECT_TRUE(Model::SoundEffects::isEnabled());
}

namespace {
/// The play scene on screens from 4:3 to 21:9, every panel open.
class PanelFitTest : public ParentsTest, public ::testing::WithParamInterface<Vec2i> {
protected:
    void SetUp() override {
        screen = GetParam();
        ParentsTest::SetUp();
        press("ParentsButton");
        typeTheAnswer();  // opens the language panel too
        MainModel::instance->privatePolicyModal->setActive(true);
        MainModel::instance->noNetworkModal->setActive(true);
        gate->openUnlockPanel();
        advance(0.5f);  // where the panels come to rest once they have slid in
    }
};
}  // namespace

TEST_P(PanelFitTest, PanelsFitTheScreen) {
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
}

namespace {
/// Phones of 20:9 and 21:9, every panel open.
class ControlSizeTest : public PanelFitTest {};
}  // namespace

TEST_P(ControlSizeTest, EveryControlIsAThumbWide) {
    const float minPixels = kThumbDp * kPhonePixelsPerDp;
    const float pixelsPerUnit = float(screen.y) / (2.f * camera().orthographicSize());
    int ui = 0, world = 0;
    engine().visitObjects([&](Object& o) {
        bool handles = false;
        for (std::size_t i = 0; i < o.componentCount(); ++i)
            handles |= dynamic_cast<const PointerHandler*>(o.component(i)) != nullptr;
        if (auto* r = o.getComponent<UIRect>(); r && handles && o.activeInHierarchy()) {
            const Rect area = r->screenRect();
            EXPECT_GE(std::min(area.width, area.height), minPixels) << o.path();
            ++ui;
        }
        if (o.getComponent<TouchEvent>()) {
            auto* box = o.getComponent<BoxCollider2D>();
            if (!box) {
                ADD_FAILURE() << o.path() << " has no collider";
                return true;
            }
            const Vec3 scale = o.transform().lossyScale();
            const Vec2 size = box->size() * Vec2(std::abs(scale.x), std::abs(scale.y));
            EXPECT_GE(std::min(size.x, size.y) * pixelsPerUnit, minPixels) << o.path();
            ++world;
        }
        return true;
    });
    EXPECT_GE(ui,
              10 + 3 + 4 + 2);  // the keys, the language choices, the close controls, the corner
    EXPECT_GE(world, 10);
}

TEST_P(ControlSizeTest, EveryCaptionFitsItsButtonInEveryLanguage) {
    for (int language = 0; language < 3; ++language) {
        Model::MultilanguageManager::instance->changeLanguage(language);
        step();
        int captions = 0;
        engine().visitObjects([&](Object& o) {
            if (!o.activeInHierarchy()) return false;
            auto* text = o.getComponent<UIText>();
            if (text && o.name().ends_with("-Caption")) {
                EXPECT_LE(text->preferredSize().x, text->rect()->size().x)
                    << o.path() << " in language " << language << ": " << text->text();
                ++captions;
            }
            return true;
        });
        EXPECT_GE(captions, 10 + 3 + 2) << language;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PanelFitTest,
                         ::testing::Values(Vec2i{2048, 1536}, Vec2i{2400, 1080},
                                           Vec2i{2520, 1080}));
INSTANTIATE_TEST_SUITE_P(Phones, ControlSizeTest,
                         ::testing::Values(Vec2i{2400, 1080}, Vec2i{2520, 1080}));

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
        advance(kSlideOut);
    }
}
