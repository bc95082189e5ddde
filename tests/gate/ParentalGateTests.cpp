#include "support/GameTest.h"

#include "gate/ParentalControl.h"
#include "localisation/MultilanguageManager.h"
#include "localisation/MultilanguageStrings.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/services/Settings.h"
#include "platform/ui/UIText.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using Model::ParentalControl;

namespace {
constexpr Color kWhite = Color::rgba8(0xFF, 0xFF, 0xFF);
constexpr Color kYellow = Color::rgba8(0xFF, 0xD8, 0x3A);

class GateTest : public GameTest {
protected:
    // The texts go into the gate in index order, so texts[0] shows the first digit asked and
    // texts[2] the last. The panel ends up inactive, so a test that finds it active knows that
    // opening switched it on.
    void SetUp() override {
        GameTest::SetUp();
        Model::MultilanguageManager::Init();
        MultilanguageStrings::Init();
        Object* panel = Object::create("Gate");
        for (int i = 0; i < 3; ++i) {
            texts.push_back(
                Object::create("Question" + std::to_string(i), panel)->addComponent<UIText>());
        }
        gate = panel->addComponent<ParentalControl>();
        for (UIText* t : texts) gate->modalLockPassTexts.emplace_back(t);
        gate->addCompleteCallback([this] { events.push_back("unlock"); });
        gate->addCloseCallback([this] { events.push_back("close"); });
        panel->setActive(false);
    }
    /// Opens the gate and sets its question to these digits.
    void open(std::array<int, 3> question) {
        // Opening comes first because it draws its own random question; copying the digits before
        // it would lose them. Only the digits are replaced here, so the words on screen still
        // belong to the drawn question until updateQuestionBlockModal runs.
        gate->openUnlockPanel();
        std::copy(question.begin(), question.end(), gate->passBlockPanel.begin());
    }
    /// A hidden sequence given as keypad digits.
    void addSecret(std::array<int, 7> digits, std::string name) {
        SecretAction secret;
        // secretCode stores each digit plus one, so the keys 4, 7, 2 become 5, 8, 3 and key 0
        // becomes 1. Cases can therefore list the same digits that they pass to
        // pressKeyUnlockPanel.
        for (std::size_t i = 0; i < digits.size(); ++i) secret.secretCode[i] = digits[i] + 1;
        // The name is captured by value because the callback runs long after this call's argument
        // is gone.
        secret.secretActionCallback = [this, name] { events.push_back(name); };
        gate->addSecretAction(secret);
    }
    std::vector<Color> colours() const {
        std::vector<Color> out;
        for (UIText* t : texts) out.push_back(t->color());
        return out;
    }
    ParentalControl* gate = nullptr;
    std::vector<UIText*> texts;
    std::vector<std::string> events;
};
}  // namespace

TEST_F(GateTest, OpeningAsksThreeNumberWords) {
    open({4, 7, 2});
    EXPECT_TRUE(gate->isOpen());
    EXPECT_TRUE(gate->object().activeSelf());
    EXPECT_EQ(gate->blockPanelAttemps, 3);
    EXPECT_EQ(colours(), std::vector(3, kWhite));
    // The words are written before the test replaced the digits: read them back from the list.
    gate->updateQuestionBlockModal(gate->passBlockPanel);
    EXPECT_EQ(texts[0]->text(), "four,");
    EXPECT_EQ(texts[1]->text(), "seven,");
    EXPECT_EQ(texts[2]->text(), "two");
    // Changing the language does not count as a refresh here: the question is written again before
    // the Spanish word is expected.
    Model::MultilanguageManager::instance->changeLanguage(1);
    gate->updateQuestionBlockModal(gate->passBlockPanel);
    EXPECT_EQ(texts[0]->text(), "cuatro,");
}

TEST_F(GateTest, KeySequences) {
    struct Case {
        const char* name;
        std::vector<std::array<int, 7>> secrets;
        std::vector<int> keys;
        std::vector<std::string> events;
        bool open;
        int attempts;
        std::vector<Color> colours;
    };
    const std::vector<Color> white(3, kWhite);
    const Case cases[] = {
        {"the three digits unlock",
         {},
         {4, 7, 2},
         {"unlock"},
         false,
         3,
         {kYellow, kYellow, kYellow}},
        {"a wrong third key starts again", {}, {4, 7, 5}, {}, true, 2, white},
        {"then the three digits unlock",
         {},
         {4, 7, 5, 4, 7, 2},
         {"unlock"},
         false,
         2,
         {kYellow, kYellow, kYellow}},
        {"a right key colours its word", {}, {4}, {}, true, 3, {kYellow, kWhite, kWhite}},
        {"a repeated key whitens the row", {}, {4, 4}, {}, true, 2, white},
        {"three wrong keys close", {}, {0, 1, 3}, {"close"}, false, 0, white},
        {"a hidden sequence that also answers unlocks at its third key",
         {{4, 7, 2, 1, 1, 1, 1}},
         {4, 7, 2},
         {"unlock"},
         false,
         3,
         {kYellow, kYellow, kYellow}},
        {"keys on a hidden sequence do not close",
         {{0, 0, 0, 0, 1, 1, 1}},
         {0, 0, 0, 0},
         {},
         true,
         -1,
         white},
        {"a wrong key that leaves every sequence closes at once",
         {{0, 0, 0, 1, 1, 1, 1}},
         {0, 0, 0, 5},
         {"close"},
         false,
         -1,
         white},
        {"a seventh key that is also the last wrong answer runs the sequence, then closes",
         {{0, 0, 0, 0, 0, 0, 0}},
         {0, 0, 0, 0, 0, 0, 0},
         {"secret0", "close"},
         false,
         -4,
         white},
        {"sequences with the same start are watched until they part",
         {{0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 3, 3, 3, 3}},
         {0, 0, 0, 3, 3, 3, 3},
         {"secret1", "close"},
         false,
         -4,
         white},
        {"the first registered of two equal sequences runs",
         {{0, 1, 0, 1, 0, 1, 0}, {0, 1, 0, 1, 0, 1, 0}},
         {0, 1, 0, 1, 0, 1, 0},
         {"secret0", "close"},
         false,
         -4,
         white},
    };
    for (const Case& c : cases) {
        gate->secretActions.clear();
        gate->rest = GateRest{};  // the cases' failures do not add up to a rest
        for (std::size_t i = 0; i < c.secrets.size(); ++i)
            addSecret(c.secrets[i], "secret" + std::to_string(i));
        events.clear();
        open({4, 7, 2});
        for (int key : c.keys) gate->pressKeyUnlockPanel(key);
        EXPECT_EQ(events, c.events) << c.name;
        EXPECT_EQ(gate->isOpen(), c.open) << c.name;
        EXPECT_EQ(gate->object().activeSelf(), c.open) << c.name;
        EXPECT_EQ(gate->blockPanelAttemps, c.attempts) << c.name;
        EXPECT_EQ(colours(), c.colours) << c.name;
    }
}

// Closing by hand must report a close exactly once and must not count as an unlock.
TEST_F(GateTest, TheCloseControlRunsTheCloseCallback) {
    open({4, 7, 2});
    gate->closeUnlockPanel();
    EXPECT_FALSE(gate->isOpen());
    EXPECT_EQ(events, std::vector<std::string>{"close"});
}

TEST_F(GateTest, QuestionsAreThreeDifferentDigitsBelow9) {
    std::array<int, 9> firsts{};
    constexpr int kOpenings = 900;
    // No key is pressed, so from the second round on the gate is opened while already open and
    // still has to draw a new question.
    for (int i = 0; i < kOpenings; ++i) {
        gate->openUnlockPanel();
        const auto& d = gate->passBlockPanel;
        EXPECT_TRUE(d[0] != d[1] && d[1] != d[2] && d[0] != d[2]);
        for (int k = 0; k < 3; ++k) EXPECT_LT(d[k], 9);
        ++firsts[static_cast<std::size_t>(d[0])];
    }
    // Every digit is asked first now and then (expected 100 times each).
    for (int count : firsts) EXPECT_GT(count, 50);
}

TEST_F(GateTest, RandomTapsPassNoMoreOftenThanChance) {
    // Chance of a random tapper (keys 0-9, until the gate closes) of three right keys in a row
    // before three wrong ones: p(index, wrong tries left), p = 1/10 per key.
    const double right = 0.1;
    std::array<std::array<double, 4>, 4> pass{};
    for (int left = 1; left <= 3; ++left) {
        pass[3][left] = 1;
        for (int index = 2; index >= 0; --index)
            pass[index][left] = right * pass[index + 1][left] + (1 - right) * pass[0][left - 1];
    }
    const double chance = pass[0][3];

    constexpr int kOpenings = 20000;
    int unlocked = 0;
    gate->addCompleteCallback([&] { ++unlocked; });
    for (int i = 0; i < kOpenings; ++i) {
        gate->rest = GateRest{};  // the answer's odds alone, without the rests
        gate->openUnlockPanel();
        while (gate->isOpen()) gate->pressKeyUnlockPanel(Random::range(0, 10));
    }
    // Expected about 60; the bound is far beyond the spread of a fair gate.
    EXPECT_LT(unlocked, chance * kOpenings * 1.6 + 10);
}

TEST_F(GateTest, TheShippedHiddenSequenceIsNoCountingOrRepeating) {
    // A child counting up and down the keypad, or hammering one key, must not open it.
    const auto& keys = Platform::current().settings().hiddenKeySequence;
    ASSERT_EQ(keys.size(), std::size_t(SecretAction::SECRET_CODE_LENGTH));
    for (std::size_t i = 1; i < keys.size(); ++i)
        EXPECT_GT(std::abs(keys[i] - keys[i - 1]), 1) << "keys " << i - 1 << " and " << i;
}

TEST(GateRestTest, FailedOpeningsInARowRestTheGateForGrowingTimes) {
    // Each step: what ended the opening, the time it ended, and the rest that follows (0: none).
    enum class End { UntouchedClose, Failure, Success };
    struct Step {
        End end;
        double at;
        double rest;
    };
    const Step steps[] = {
        {End::UntouchedClose, 0, 0},  // a parent who opens and closes is never kept out
        {End::UntouchedClose, 1, 0}, {End::UntouchedClose, 2, 0},
        {End::UntouchedClose, 3, 0}, {End::Failure, 4, 0},
        {End::Failure, 5, 0},        {End::Success, 6, 0},  // a success starts the count again
        {End::Failure, 7, 0},        {End::Failure, 8, 0},
        {End::Failure, 9, 30},       {End::UntouchedClose, 40, 0},
        {End::Failure, 41, 60},      {End::Failure, 110, 120},
        {End::Failure, 300, 240},    {End::Failure, 600, 240},
    };
    GateRest rest;
    for (const Step& s : steps) {
        rest.opened();
        if (s.end != End::UntouchedClose) rest.keyPressed();
        rest.closed(s.end == End::Success, s.at);
        EXPECT_EQ(rest.resting(s.at), s.rest > 0) << s.at;
        if (s.rest > 0) {
            EXPECT_TRUE(rest.resting(s.at + s.rest - 0.01)) << s.at;
        }
        EXPECT_FALSE(rest.resting(s.at + s.rest)) << s.at;
    }
}

TEST_F(GateTest, AChildTappingAtRandomForAQuarterOfAnHourRarelyGetsThrough) {
    // Three taps a second: "Parents" whenever the gate is closed, else one of the ten keys or
    // the close control, all alike. Twenty children at once, each with a gate of its own and
    // its own seed, on the gates' clock.
    constexpr int kChildren = 20;
    constexpr double kMinutes = 15;
    constexpr int kFramesPerTap = 20;
    struct Child {
        ParentalControl* gate;
        std::mt19937 taps;
        bool through = false;
    };
    std::vector<Child> children;
    for (int seed = 0; seed < kChildren; ++seed) {
        auto* own = Object::create("Gate" + std::to_string(seed))->addComponent<ParentalControl>();
        own->object().setActive(false);
        children.push_back({own, std::mt19937(std::uint32_t(seed))});
    }
    for (Child& child : children) {
        Child* c = &child;
        child.gate->addCompleteCallback([c] { c->through = true; });
    }
    const double end = Time::time() + kMinutes * 60;
    while (Time::time() < end) {
        for (Child& child : children) {
            ParentalControl& g = *child.gate;
            if (child.through) continue;
            if (!g.isOpen()) {
                g.openUnlockPanel();
            } else if (const int target = std::uniform_int_distribution(0, 10)(child.taps);
                       target < 10) {
                g.pressKeyUnlockPanel(target);
            } else {
                g.closeUnlockPanel();
                g.object().setActive(false);  // as the close control hides it
            }
        }
        step(kFramesPerTap);
    }
    const auto through =
        std::count_if(children.begin(), children.end(), [](const Child& c) { return c.through; });
    EXPECT_LE(through, 1);
}
