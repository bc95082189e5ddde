/*
 * Drives a UIButton with simulated touch and mouse input and checks when it clicks, which tint it
 * shows and which pointer callbacks reach its object. The fixture centres one 100 x 100 button on
 * the 800 x 600 screen and counts clicks through an action added in SetUp. Input is fed in frames,
 * a tap being one frame for down and one for up, so the expectations between frames show which of
 * them caused a change.
 */
#include <string>
#include <vector>

#include "UITest.h"
#include "platform/core/Log.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UIButton.h"

namespace {
// Writes down the callbacks as words in order of arrival, so a test can compare a whole sequence
// at once.
struct Recorder : Component, PointerHandler {
    std::vector<std::string> calls;
    void onPointerDown(const PointerEvent&) override { calls.push_back("down"); }
    void onPointerUp(const PointerEvent&) override { calls.push_back("up"); }
    void onPointerClick(const PointerEvent&) override { calls.push_back("click"); }
    void onPointerEnter(const PointerEvent&) override { calls.push_back("enter"); }
    void onPointerExit(const PointerEvent&) override { calls.push_back("exit"); }
};

class ButtonTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = makeCanvas();
        image = makeImage("Button", canvas, {0, 0}, {100, 100});  // 350..450 x 250..350
        button = image->object().addComponent<UIButton>();
        button->onClick().add([this] { ++clicks; });
    }
    Canvas* canvas = nullptr;
    UIImage* image = nullptr;
    UIButton* button = nullptr;
    int clicks = 0;
};
}  // namespace

TEST_F(ButtonTest, ATapClicksOnceAndAMouseClickToo) {
    tap({400, 300});
    EXPECT_EQ(clicks, 1);
    // Idle frames after the lift prove that a click is not repeated while nothing happens.
    step(3);
    EXPECT_EQ(clicks, 1);

    // Moving and pressing share one frame. The count must stay at 1 here, because the click comes
    // with the release.
    frameWith([](Input& in) {
        in.mouseMove({420, 280});
        in.mouseButton(0, true);
    });
    EXPECT_EQ(clicks, 1);
    frameWith([](Input& in) { in.mouseButton(0, false); });
    EXPECT_EQ(clicks, 2);
    step(2);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, PressTintsAndReleasingElsewhereDoesNotClick) {
    const UIButton::Tints tints = button->tints();
    fingerDown({400, 300});
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(image->tint(), tints.pressed);
    EXPECT_EQ(image->color(), Color::white());  // the colour stays the graphic's own
    // x = 600 is 150 pixels past the button's right edge at 450, so this lift ends the press
    // without a click.
    fingerMove({600, 300});
    fingerUp({600, 300});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(image->tint(), tints.normal);

    // Leaving and coming back before lifting still clicks: the press belongs to the button.
    fingerDown({400, 300});
    fingerMove({600, 300});
    fingerMove({410, 300});
    fingerUp({410, 300});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, BlockedOrNotInteractableButtonsDoNotClick) {
    button->setInteractable(false);
    EXPECT_EQ(image->tint(), button->tints().disabled);
    tap({400, 300});
    EXPECT_EQ(clicks, 0);

    button->setInteractable(true);
    // A panel drawn over the button (not its child) takes the pointer.
    UIImage* cover = makeImage("Cover", canvas, {0, 0}, {300, 300});
    // The cover spans 250..550 x 150..450 and was made after the button, so it lies on top at
    // (400, 300).
    tap({400, 300});
    EXPECT_EQ(clicks, 0);
    cover->setRaycastTarget(false);
    tap({400, 300});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, HandlersHearEnterDownUpClickExitInOrder) {
    auto* rec = image->object().addComponent<Recorder>();
    // A child's hit counts for the button: the press goes up to the nearest handler.
    makeImage("Icon", image, {0, 0}, {40, 40});
    tap({400, 300});
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
    EXPECT_EQ(clicks, 1);

    // A mouse hovers without pressing.
    rec->calls.clear();
    // The first two positions are both over the button, so moving between them adds no call; 700
    // is outside and gives the exit.
    frameWith([](Input& in) { in.mouseMove({400, 300}); });
    frameWith([](Input& in) { in.mouseMove({410, 300}); });
    frameWith([](Input& in) { in.mouseMove({700, 300}); });
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"enter", "exit"}));

    // Disabled handlers hear nothing.
    rec->calls.clear();
    rec->setEnabled(false);
    tap({400, 300});
    EXPECT_TRUE(rec->calls.empty());
    // Disabling the recorder leaves the button on the same object working: the count goes from 1
    // to 2.
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, AThrowingActionIsLoggedAndTheOthersRun) {
    std::vector<std::string> errors;
    Log::setSink([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) errors.push_back(line);
    });
    // Drops the counting action from SetUp, which would otherwise make the count 2. The throwing
    // action goes in first, so the count shows that later ones still run.
    button->onClick().clear();
    button->onClick().add([] { throw std::runtime_error("broken action"); });
    button->onClick().add([this] { ++clicks; });
    // A click that hides its own panel, as a close button does.
    button->onClick().add([this] { canvas->object().setActive(false); });
    tap({400, 300});
    // The sink refers to the local `errors`, so it is replaced before the ASSERT below can leave
    // the test early.
    Log::setSink({});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(canvas->object().activeSelf());
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("broken action"), std::string::npos);
    tap({400, 300});
    EXPECT_EQ(clicks, 1);
}
