/*
 * Checks the tables that follow the current language, voices and strings, and the JSON reader for
 * the common file shape. MultilanguageManager must be initialised first, since lookups take the
 * language from it. Voice clips arrive over several frames: prepare() or a language change starts
 * the decoding, isReady() tells when it is done, and a lookup before that gives null. Strings need
 * no such wait.
 */
#include "localisation/LocalisationTest.h"

#include "gate/ParentalControl.h"
#include "localisation/GameJSON.h"
#include "localisation/MultilanguageManager.h"
#include "localisation/MultilanguageSounds.h"
#include "localisation/MultilanguageStrings.h"
#include "platform/audio/AudioClip.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

using Model::MultilanguageManager;

namespace {
// Starts the engine and the manager for each test. Assets are the shipped ones unless a derived
// fixture fills the map before calling this SetUp().
class TablesTest : public LocalisationTest {
protected:
    void SetUp() override {
        start();
        MultilanguageManager::Init();
    }
    /// Frames until the voice table has the current language's clips (a few decodes' time).
    bool waitUntilReady(const MultilanguageSounds& sounds) {
        // The limit is real time, not game time, so a decode that never finishes fails the test
        // after 20 s instead of hanging it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!sounds.isReady() && std::chrono::steady_clock::now() < until) {
            step();
            // Frames alone may pass faster than a clip decodes; the pause gives decoding some real
            // time between them.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return sounds.isReady();
    }
    static std::string clipName(const std::shared_ptr<AudioClip>& clip) {
        // skip
        return clip ? clip->name() : "(empty)";
    }
};

// A voice table of its own, with one short WAV per clip name it lists; "missing" has no file.
class OwnVoicesTest : public TablesTest {
protected:
    // Fills the assets before TablesTest::SetUp(), because start() writes them to disk. Each clip
    // has the same sound, so tests tell clips apart by name.
    void SetUp() override {
        std::ifstream in(std::string(BC_TEST_DATA) + "/audio/tone.wav", std::ios::binary);
        const std::string wav{std::istreambuf_iterator<char>(in), {}};
        for (const char* clip : {"ENG/a", "ENG/b", "ENG/c", "ENG/d", "ENG/h", "ENG/x", "SPA/a",
                                 "SPA/be", "SPA/c", "SPA/d", "SPA/hache"})
            assets["Game/MultilangSounds/" + std::string(clip) + ".wav"] = wav;
        // A bar separates the names by language: "b|be" means ENG/b and SPA/be, while a plain "a"
        // means ENG/a and SPA/a. The repeated "short" group and the listed file that does not
        // exist are there on purpose.
        assets["Game/multilanguage-sounds.json"] = R"({"name": "t", "groupSounds": [
            {"nameID": "short", "paths": ["a", "b|be", "c"]},
            {"nameID": "long", "paths": ["d", "b|be", "c", "a", "h|hache|extra"]},
            {"nameID": "short", "paths": ["other"]},
            {"nameID": "gaps", "paths": ["x|missing"]}]})";
        TablesTest::SetUp();
        MultilanguageSounds::Init();
    }
    MultilanguageSounds& sounds() { return *MultilanguageSounds::instance; }
};
}  // namespace

TEST_F(OwnVoicesTest, NothingIsDecodedUntilPreparedThenOnlyTheCurrentLanguage) {
    ASSERT_EQ(sounds().sounds.size(), 4u);
    // Indexed by group, then language, then clip. "short" lists only 3 clips, but its row has 5
    // cells, the length of the longest group.
    EXPECT_EQ(sounds().sounds[0][0].size(), 5u);
    for (const auto& group : sounds().sounds)
        for (const auto& language : group)
            for (const auto& clip : language) EXPECT_EQ(clip, nullptr);
    sounds().prepare();
    EXPECT_EQ(sounds().getSound("short", 0), nullptr);  // on its way: the lookup does not wait
    ASSERT_TRUE(waitUntilReady(sounds()));
    EXPECT_EQ(clipName(sounds().getSound("short", 1)), "b");
    EXPECT_EQ(clipName(sounds().getSound("long", 4)), "h");
    // Group 1 is "long" and language 1 is Spanish.
    for (const auto& clip : sounds().sounds[1][1]) EXPECT_EQ(clip, nullptr);  // no Spanish yet

    MultilanguageManager::instance->changeLanguage(1);  // starts the Spanish ones
    ASSERT_TRUE(waitUntilReady(sounds()));
    EXPECT_EQ(clipName(sounds().getSound("short", 1)), "be");
    EXPECT_EQ(clipName(sounds().getSound("long", 4)), "hache");
    EXPECT_EQ(clipName(sounds().getSound("short", 0)), "a");  // one name for both languages
    for (const auto& clip : sounds().sounds[1][0]) EXPECT_EQ(clip, nullptr);  // English let go
}

TEST_F(OwnVoicesTest, EmptyCellsAndLookupErrors) {
    sounds().prepare();
    ASSERT_TRUE(waitUntilReady(sounds()));
    EXPECT_EQ(sounds().getSound("short", 4), nullptr);  // within the longest list: no error
    // Only an index past the longest list, here 5, or an unknown group is an error; a padded cell
    // is null.
    EXPECT_THROW(sounds().getSound("short", 5), std::out_of_range);
    EXPECT_THROW(sounds().getSound("none", 0), std::out_of_range);
    EXPECT_EQ(sounds().getGroupID("short"), 0);  // the first of two same-named groups
    EXPECT_EQ(clipName(sounds().getSound("gaps", 0)), "x");
    MultilanguageManager::instance->changeLanguage(1);
    ASSERT_TRUE(waitUntilReady(sounds()));
    // A clip that cannot be loaded does not hold up isReady(): the table still becomes ready and
    // the cell stays null.
    EXPECT_EQ(sounds().getSound("gaps", 0), nullptr);  // no such file
}

TEST_F(OwnVoicesTest, ALanguageAskedForWhileAnotherDecodesWins) {
    sounds().prepare();
    // The changes follow one another with no frame between them, so earlier requests may still be
    // decoding when the last one, Spanish, is made.
    MultilanguageManager::instance->changeLanguage(1);
    MultilanguageManager::instance->changeLanguage(0);
    MultilanguageManager::instance->changeLanguage(1);
    ASSERT_TRUE(waitUntilReady(sounds()));
    for (int frame = 0; frame < 100; ++frame) {  // what was superseded lands and is dropped
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(clipName(sounds().getSound("short", 1)), "be");
    // A late English result must not fill the English cells again once Spanish is current.
    for (const auto& clip : sounds().sounds[1][0]) EXPECT_EQ(clip, nullptr);
}

TEST_F(TablesTest, TheGateDecodesTheShippedVoicesOfTheCurrentLanguage) {
    MultilanguageStrings::Init();
    MultilanguageSounds::Init();
    MultilanguageSounds& sounds = *MultilanguageSounds::instance;
    EXPECT_EQ(sounds.sourcePath, "Game/");
    Object* panel = Object::create("Gate");
    panel->setActive(false);
    // The test never calls prepare() itself; opening the gate's panel is what starts the decoding.
    panel->addComponent<Model::ParentalControl>()->openUnlockPanel();
    ASSERT_TRUE(waitUntilReady(sounds));
    // Shorter groups are padded with null cells, so this also requires every shipped group to list
    // as many clips as the longest one.
    for (const auto& group : sounds.sounds)
        for (const auto& clip : group[0]) EXPECT_NE(clip, nullptr);
    // Holding the clip keeps it alive after the table lets it go, so its address cannot be reused
    // and the comparison below stays meaningful.
    const auto english = sounds.getSound("numbers", 3);
    MultilanguageManager::instance->changeLanguage(1);
    ASSERT_TRUE(waitUntilReady(sounds));
    EXPECT_NE(sounds.getSound("numbers", 3), english);
    EXPECT_NE(sounds.getSound("numbers", 3), nullptr);
    MultilanguageManager::instance->changeLanguage(2);
    // The voices cover two languages. For the third the lookup throws, unlike the null given for
    // an empty cell.
    EXPECT_THROW(sounds.getSound("numbers", 3), std::out_of_range);
}

TEST_F(TablesTest, StringLookupsFollowTheLanguage) {
    MultilanguageStrings::Init();
    MultilanguageStrings& strings = *MultilanguageStrings::instance;
    const std::vector<std::vector<std::string>> words{
        {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"},
        {"cero", "uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve"},
        {"zero", "um", "dois", "três", "quatro", "cinco", "seis", "sete", "oito", "nove"}};
    for (int lang = 0; lang < 3; ++lang) {
        MultilanguageManager::instance->changeLanguage(lang);
        for (int d = 0; d < 10; ++d) EXPECT_EQ(strings.getText("numbers", d), words[lang][d]);
    }
    // Ten words take indices 0 to 9, so 10 is the first one past the end. There is no null result
    // here: a wrong index or group throws.
    EXPECT_THROW(strings.getText("numbers", 10), std::out_of_range);
    EXPECT_THROW(strings.getText("colours", 0), std::out_of_range);
}

TEST_F(TablesTest, TheFirstOfTwoSameNamedGroupsWinsAndTheLanguageMustExist) {
    // Built straight from JSON text, without Init(), so the shared instance plays no part. The key
    // "laguages" must stay spelled this way to match the reader.
    MultilanguageStrings strings(R"({"laguages": [
        {"stringsGroups": [{"nameID": "g", "strings": ["first"]}, {"nameID": "g", "strings": ["second"]}]},
        {"stringsGroups": [{"nameID": "g", "strings": ["primero"]}, {"nameID": "g", "strings": ["segundo"]}]}]})");
    EXPECT_EQ(strings.getText("g", 0), "first");
    MultilanguageManager::instance->changeLanguage(1);
    EXPECT_EQ(strings.getText("g", 0), "primero");
    // The text above defines languages 0 and 1 only, so 2 has no groups to search.
    MultilanguageManager::instance->changeLanguage(2);
    EXPECT_THROW(strings.getText("g", 0), std::out_of_range);
    EXPECT_THROW(MultilanguageStrings("not json").getText("g", 0), std::out_of_range);
}

namespace {
// Writes one good and one malformed file before the engine starts, as the reader takes its files
// from the engine's resources.
class GameJsonTest : public LocalisationTest {
protected:
    void SetUp() override {
        assets = {{"Game/levels.json",
                   R"({"version": "2", "name": "levels", "elements": [
                       {"nameID": "a", "paths": ["x"]}, {"nameID": "b"}]})"},
                  {"Game/broken.json", "{"}};
        start();
    }
};
}  // namespace

TEST_F(GameJsonTest, ReadsTheCommonShapeAndLogsWhatItCannot) {
    GameJSON<GroupSoundsJsonArray> levels("Game/levels.json");
    EXPECT_EQ(levels.getVersion(), "2");
    EXPECT_EQ(levels.getName(), "levels");
    ASSERT_EQ(levels.getElements().size(), 2u);
    EXPECT_EQ(levels.getElement(0).paths, std::vector<std::string>{"x"});
    // An element without "paths" is still kept, with an empty list, so positions match the file.
    EXPECT_TRUE(levels.getElement(1).paths.empty());
    EXPECT_THROW(levels.getElement(2), std::out_of_range);
    // A file that cannot be read gives an empty list and no exception; only asking for an element
    // outside the list throws.
    for (const char* bad : {"Game/broken", "Game/none"})
        EXPECT_TRUE(GameJSON<GroupSoundsJsonArray>(bad).getElements().empty()) << bad;
}
