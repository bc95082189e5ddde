/*
 * Checks the per-language lookup of voice clips and strings, and the JSON shape that such tables
 * share. Sounds and strings are found by group name and index, with the language read from
 * MultilanguageManager at each lookup, so the manager must be initialised first and a
 * changeLanguage() affects the next call. Sound tables ask for their clips through the replaceable
 * clipLoader while they are built, which lets the tests record the paths. Unknown groups and
 * indexes outside the table throw out_of_range, whereas a clip that was not found is a null entry.
 */
#include "localisation/LocalisationTest.h"

#include "kit/Assets.h"
#include "localisation/GameJSON.h"
#include "localisation/MultilanguageManager.h"
#include "localisation/MultilanguageSounds.h"
#include "localisation/MultilanguageStrings.h"
#include "platform/audio/AudioClip.h"

#include <stdexcept>

using Model::MultilanguageManager;

namespace {
class TablesTest : public LocalisationTest {
protected:
    void SetUp() override {
        start();
        MultilanguageManager::Init();
        // One real clip serves for every path that the loader below finds, so tests can compare a
        // cell with tap. The loader has to be in place before a MultilanguageSounds is built, as
        // the paths are requested then.
        tap = kit::clip("audio/tap");
        // Every clip asked for is recorded; a name with "missing" has no file.
        MultilanguageSounds::clipLoader = [this](const std::string& path) {
            requested.push_back(path);
            return path.find("missing") == std::string::npos ? tap : nullptr;
        };
    }
    std::shared_ptr<AudioClip> tap;
    std::vector<std::string> requested;
};
}  // namespace

TEST_F(TablesTest, TheGridIsSizedByTheLongestListAndSplitsPerLanguage) {
    // In a path, | separates the languages: "b|be" is b in English and be in Spanish. A path
    // without it is used for both, and a third part such as "extra" is ignored.
    MultilanguageSounds sounds(R"({"name": "t", "groupSounds": [
        {"nameID": "short", "paths": ["a", "b|be", "c"]},
        {"nameID": "long", "paths": ["d", "e", "f", "g", "h|hache|extra"]},
        {"nameID": "short", "paths": ["other"]}]})",
                               "Game/");
    ASSERT_EQ(sounds.sounds.size(), 3u);
    // The cells are [group][language][index]. The longest list has five paths, so "short" also
    // gets five cells per language, the last two of them null.
    EXPECT_EQ(sounds.sounds[0][0].size(), 5u);
    EXPECT_EQ(sounds.sounds[0][1][2], tap);
    EXPECT_EQ(sounds.sounds[0][1][4], nullptr);
    EXPECT_EQ(sounds.getSound("short", 4), nullptr);  // within the longest list: empty, no error
    EXPECT_THROW(sounds.getSound("short", 5), std::out_of_range);
    EXPECT_THROW(sounds.getSound("none", 0), std::out_of_range);
    EXPECT_EQ(sounds.getGroupID("short"), 0);  // the first of two same-named groups
    EXPECT_EQ(sounds.getGroupID("long"), 1);
    const std::vector<std::string> expected{
        "Game/MultilangSounds/ENG/a", "Game/MultilangSounds/ENG/b",  "Game/MultilangSounds/ENG/c",
        "Game/MultilangSounds/SPA/a", "Game/MultilangSounds/SPA/be", "Game/MultilangSounds/SPA/c"};
    EXPECT_EQ(std::vector(requested.begin(), requested.begin() + 6), expected);
    // Requests go group by group, then language by language. "short" takes 3 x 2 = 6 of them, so
    // "long" has 6 to 10 in English and 11 to 15 in Spanish, and its fifth path falls on 10 and
    // 15.
    EXPECT_EQ(requested[10], "Game/MultilangSounds/ENG/h");
    EXPECT_EQ(requested[15], "Game/MultilangSounds/SPA/hache");
}

TEST_F(TablesTest, AMissingClipIsAnEmptyCell) {
    // The Spanish path contains "missing", so the fixture's loader returns null for it while the
    // English one gives tap.
    MultilanguageSounds sounds(R"({"groupSounds": [{"nameID": "g", "paths": ["x|missing"]}]})",
                               "Model/");
    EXPECT_EQ(sounds.getSound("g", 0), tap);
    MultilanguageManager::instance->changeLanguage(1);
    EXPECT_EQ(sounds.getSound("g", 0), nullptr);
}

TEST_F(TablesTest, VoiceLookupsFollowTheLanguageAndPortugueseIsAnError) {
    // Puts the real loader back in place of the recording one, before Init() builds the table from
    // the shipped files.
    MultilanguageSounds::clipLoader = kit::clip;
    MultilanguageSounds::Init();
    MultilanguageSounds& sounds = *MultilanguageSounds::instance;
    EXPECT_EQ(sounds.sourcePath, "Game/");
    // Every shipped clip loads, in both languages.
    for (const auto& group : sounds.sounds)
        for (const auto& language : group)
            for (const auto& clip : language) EXPECT_NE(clip, nullptr);
    const auto english = sounds.getSound("numbers", 3);
    MultilanguageManager::instance->changeLanguage(1);
    EXPECT_NE(sounds.getSound("numbers", 3), english);
    // The sound grid holds two languages, so index 2 is out of range here although the manager
    // accepts it and the strings have it.
    MultilanguageManager::instance->changeLanguage(2);
    EXPECT_THROW(sounds.getSound("numbers", 3), std::out_of_range);
}

TEST_F(TablesTest, StringLookupsFollowTheLanguage) {
    MultilanguageStrings::Init();
    MultilanguageStrings& strings = *MultilanguageStrings::instance;
    // Rows are language indexes and columns are digits, so words[2][3] is "três".
    const std::vector<std::vector<std::string>> words{
        {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"},
        {"cero", "uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve"},
        {"zero", "um", "dois", "três", "quatro", "cinco", "seis", "sete", "oito", "nove"}};
    for (int lang = 0; lang < 3; ++lang) {
        MultilanguageManager::instance->changeLanguage(lang);
        for (int d = 0; d < 10; ++d) EXPECT_EQ(strings.getText("numbers", d), words[lang][d]);
    }
    // The group has ten strings, 0 to 9, so 10 is the first index past its end.
    EXPECT_THROW(strings.getText("numbers", 10), std::out_of_range);
    EXPECT_THROW(strings.getText("colours", 0), std::out_of_range);
}

TEST_F(TablesTest, TheFirstOfTwoSameNamedGroupsWinsAndTheLanguageMustExist) {
    MultilanguageStrings strings(R"({"laguages": [
        {"stringsGroups": [{"nameID": "g", "strings": ["first"]}, {"nameID": "g", "strings": ["second"]}]},
        {"stringsGroups": [{"nameID": "g", "strings": ["primero"]}, {"nameID": "g", "strings": ["segundo"]}]}]})");
    EXPECT_EQ(strings.getText("g", 0), "first");
    MultilanguageManager::instance->changeLanguage(1);
    EXPECT_EQ(strings.getText("g", 0), "primero");
    // The manager has a language 2 but this table lists just two, so the lookup throws and does
    // not fall back to another language.
    MultilanguageManager::instance->changeLanguage(2);
    EXPECT_THROW(strings.getText("g", 0), std::out_of_range);
    // The constructor is part of the checked expression, so the exception may come from either
    // call.
    EXPECT_THROW(MultilanguageStrings("not json").getText("g", 0), std::out_of_range);
}

namespace {
// Needs files and an engine but no language, so MultilanguageManager is not initialised. The files
// must be set before start(), which writes them out.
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
    // The second element has no "paths" at all, which reads as an empty list and not as an error.
    EXPECT_TRUE(levels.getElement(1).paths.empty());
    EXPECT_THROW(levels.getElement(2), std::out_of_range);
    // A file that cannot be parsed and one that does not exist both give an object without
    // elements, and no exception.
    for (const char* bad : {"Game/broken", "Game/none"})
        EXPECT_TRUE(GameJSON<GroupSoundsJsonArray>(bad).getElements().empty()) << bad;
}
