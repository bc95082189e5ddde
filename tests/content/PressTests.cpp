// Every kind of button answers the finger going down, in that very frame, with a look and a
// click, and still acts when it did before: on release over it.
#include "content/PlaySceneTest.h"

#include "games/instruments/GameControllerInstruments.h"
#include "input/PressFeedback.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/SpriteRenderer.h"

#include <functional>
#include <string>

namespace {

class ButtonPressTest : public PlaySceneTest {
protected:
    void SetUp() override {
        PlaySceneTest::SetUp();
        load();
    }
    static Color colorOf(const Object& o) { return o.getComponent<SpriteRenderer>()->color(); }
    static bool same(Color a, Color b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    }
    static bool clicking(const Object& o) {
        const auto* feedback = o.getComponent<PressFeedback>();
        const AudioSource* click = feedback ? feedback->click.get() : nullptr;
        return click && click->clip() && click->clip()->name() == "button" && click->isPlaying();
    }

    /// Down on the button: the look changes and the click plays in the frame the press
    /// arrives, and `acted` stays false; up over it: the look is back and `acted` is true.
    void expectAnswersThePress(Object& button, const std::function<bool()>& acted) {
        const std::string name = button.name();
        const Color before = colorOf(button);
        const Vec2 at(button.transform().position());
        touchDown(at);
        step();
        EXPECT_FALSE(same(colorOf(button), before)) << name;
        EXPECT_TRUE(clicking(button)) << name;
        step(15);
        EXPECT_FALSE(acted()) << name << " acted on the press";
        touchUp(at);
        step();
        EXPECT_TRUE(same(colorOf(button), before)) << name;
        EXPECT_TRUE(acted()) << name << " did not act on release";
    }
};

}  // namespace

TEST_F(ButtonPressTest, ThePlayButton) {
    open(Screen::Opening, 60);
    expectAnswersThePress(find("Opening/PlayButton"), [this] { return isOpen(Screen::Hub); });
}

TEST_F(ButtonPressTest, EveryHubIcon) {
    for (Screen game : minigames()) {
        open(Screen::Hub, 60);
        expectAnswersThePress(find(iconOf(game)), [this, game] { return isOpen(game); });
    }
}

TEST_F(ButtonPressTest, EveryBackButton) {
    for (Screen game : minigames()) {
        open(game, 60);
        expectAnswersThePress(find(exitOf(game)), [this] { return isOpen(Screen::Hub); });
    }
}

TEST_F(ButtonPressTest, TheInstrumentIcons) {
    open(Screen::Instruments, 60);
    auto* ctl = host->child(index(Screen::Instruments))->getComponent<GameControllerInstruments>();
    ASSERT_NE(ctl, nullptr);
    for (int i = 0; i < 3; ++i) {
        Transform* icon = ctl->instrumentIcons[i].get();
        ASSERT_NE(icon, nullptr);
        if (!icon->object().activeInHierarchy()) continue;
        expectAnswersThePress(icon->object(),
                              [ctl, i] { return ctl->instruments[i]->activeSelf(); });
        step(60);
    }
}

TEST_F(ButtonPressTest, ALookHeldWhenTheScreenClosesIsGoneWhenItOpensAgain) {
    open(Screen::Insects, 60);
    Object& exit = find(exitOf(Screen::Insects));
    const Color before = colorOf(exit);
    const Vec2 at(exit.transform().position());
    touchDown(at);
    step();
    ASSERT_FALSE(same(colorOf(exit), before));
    pressBack();  // leaves while the finger is still down
    step();
    ASSERT_TRUE(isOpen(Screen::Hub));
    touchUp(at);
    step();
    open(Screen::Insects, 60);
    EXPECT_TRUE(same(colorOf(exit), before));
}

TEST_F(ButtonPressTest, AQuickTapThatClosesTheScreenIsHeardToTheEnd) {
    open(Screen::Hub, 60);
    Object& icon = find(iconOf(Screen::Insects));
    tap(Vec2(icon.transform().position()));  // down and up a frame apart
    ASSERT_TRUE(isOpen(Screen::Insects));
    EXPECT_TRUE(clicking(icon));
}
