/*
 * Checks how MultilanguageManager picks, stores and changes the language, how it reads its text
 * table, and how labels follow it. A test sets the fixture's device language, store file or assets
 * first, then calls start(), which hands them to the engine, and then Init(), which reads them.
 * Labels register with the manager on their first frame, and changeLanguage() rewrites the
 * registered ones. The last test needs no engine and compares the keys of the shipped table
 * directly.
 */
#include "localisation/LocalisationTest.h"

#include "localisation/MultilanguageManager.h"
#include "localisation/MultilanguageText.h"
#include "platform/core/Log.h"
#include "platform/render/TextMesh.h"
#include "platform/services/Platform.h"
#include "platform/ui/UIText.h"

#include <pugixml.hpp>

#include <set>
#include <stdexcept>

using Model::MultilanguageManager;

namespace {
// Valid only after Init(), since it dereferences the shared instance.
MultilanguageManager& manager() { return *MultilanguageManager::instance; }
// The default of -1 keeps "nothing stored" apart from language 0.
int stored() { return Platform::current().store().getInt(MultilanguageManager::LANG_KEY, -1); }

/// A table with the key `k` in the given languages' texts (one per language, in order).
std::string table(std::initializer_list<std::map<std::string, std::string>> languages) {
    // Position decides the language number: the first map becomes language 0, the next language 1.
    // Keys and texts go in unescaped, so a text with < or & would change the XML.
    std::string xml = "<languages>";
    for (const auto& entries : languages) {
        xml += "<language>";
        for (const auto& [key, text] : entries) xml += "<" + key + ">" + text + "</" + key + ">";
        xml += "</language>";
    }
    return xml + "</languages>";
}
}  // namespace

TEST_F(LocalisationTest, FirstStartPicksTheLanguageFromTheDeviceAndStoresIt) {
    struct Case {
        SystemLanguage device;
        // With nullopt, Init() uses the default list; otherwise the expected number is a position
        // in this list.
        std::optional<std::vector<int>> langs;
        int expected;
    };
    const Case cases[] = {
        {SystemLanguage::Spanish, std::nullopt, 1},
        {SystemLanguage::English, std::nullopt, 0},
        {SystemLanguage::Portuguese, std::nullopt, 0},
        {SystemLanguage::Unknown, std::nullopt, 0},
        // A single entry is the fallback and is never compared.
        {SystemLanguage::Spanish, std::vector<int>{int(SystemLanguage::Spanish)}, 0},
    };
    for (const Case& c : cases) {
        // Must be set before start(), because the engine copies it while it is being built.
        language = c.device;
        start();
        MultilanguageManager::Init(c.langs);
        // Stored at once, before any label has had a frame.
        EXPECT_EQ(manager().language(), c.expected) << int(c.device);
        EXPECT_EQ(stored(), c.expected) << int(c.device);
        // A second Init() does nothing while an instance exists, so each case needs a fresh
        // engine. The fixture's own TearDown() after the loop then finds nothing started and skips
        // the engine.
        TearDown();
    }
}

TEST_F(LocalisationTest, AStoredLanguageOfTheTableWinsAnyOtherValueIsChosenAgain) {
    // The device is Spanish (1): a value that is no language of the table becomes 1, stored as a
    // whole number, with one warning; a valid one is kept without a word.
    const std::pair<const char*, int> cases[] = {
        {"1", 1},     {"2", 2},   {"0", 0},   {"3", 1},           {"-1", 1},
        {"\"0\"", 1}, {"0.5", 1}, {"2.0", 1}, {"99999999999", 1}, {"-4294967296", 1},
    };
    for (const auto& [value, expected] : cases) {
        language = SystemLanguage::Spanish;
        storeFile = std::string(R"({"LENGUAGE": )") + value + "}";
        int warnings = 0;
        // Installed before start() so that warnings raised while the engine loads the store count
        // as well.
        Log::setSink(
            [&](LogLevel level, const std::string&) { warnings += level >= LogLevel::Warning; });
        start();
        MultilanguageManager::Init();
        // The sink refers to the local counter, so it is removed before that counter goes out of
        // scope.
        Log::setSink({});
        EXPECT_EQ(manager().language(), expected) << value;
        EXPECT_EQ(stored(), expected) << value;
        // Comparing texts separates kept from chosen again: "1" equals "1" and allows no warning,
        // while "3" differs from the expected 1 and needs exactly one.
        const bool kept = std::string(value) == std::to_string(expected);
        EXPECT_EQ(warnings, kept ? 0 : 1) << value;
        TearDown();
    }
}

TEST_F(LocalisationTest, ACorruptStoreChoosesTheLanguageAgain) {
    language = SystemLanguage::Spanish;
    // The 0 before the damage would be a valid language. The expected 1 shows that nothing is
    // salvaged from a file that does not parse.
    storeFile = "{\"LENGUAGE\": 0, trunc";
    start();
    MultilanguageManager::Init();
    EXPECT_EQ(manager().language(), 1);
    EXPECT_EQ(stored(), 1);
}

TEST_F(LocalisationTest, ASecondInitDoesNothing) {
    start();
    MultilanguageManager::Init();
    MultilanguageManager* first = MultilanguageManager::instance.get();
    MultilanguageManager::Init(std::vector<int>{1, 2, 3});
    EXPECT_EQ(MultilanguageManager::instance.get(), first);
    // The list given to the second call is dropped too, not merged into the first.
    EXPECT_EQ(first->langs, MultilanguageManager::DEFAULT_LANGS);
}

TEST_F(LocalisationTest, TheGameTableShadowsTheFrameworkTableWhole) {
    start();
    MultilanguageManager::Init();
    EXPECT_EQ(manager().getText("parents_button"), "Parents");
    // "close" is only in the framework's table.
    EXPECT_THROW(manager().getText("close"), std::out_of_range);
}

TEST_F(LocalisationTest, TheFrameworkTableServesWhenTheGameHasNone) {
    assets = {
        {"Model/multilanguage-text.xml", table({{{"close", "Close"}}, {{"close", "Cerrar"}}})}};
    start();
    MultilanguageManager::Init();
    EXPECT_EQ(manager().getText("close"), "Close");
}

TEST_F(LocalisationTest, AMissingOrBrokenTableMakesEveryLookupFail) {
    // The first case needs some file, because an empty assets map would make the fixture use the
    // shipped folder. The others are an unclosed element, a key given twice in one language, and a
    // wrong root element.
    const std::map<std::string, std::string> cases[] = {
        {{"settings.json", "{}"}},  // neither table
        {{"Game/multilanguage-text.xml", "<languages><language><a>x</language>"}},
        {{"Game/multilanguage-text.xml",
          "<languages><language><a>1</a><a>2</a></language></languages>"}},
        {{"Game/multilanguage-text.xml", "<other/>"}},
    };
    for (const auto& files : cases) {
        assets = files;
        language = SystemLanguage::Spanish;
        start();
        MultilanguageManager::Init();
        EXPECT_THROW(manager().getText("a"), std::out_of_range) << files.begin()->second;
        // A failed load still leaves one entry per default language, so the language choice works
        // as usual and only lookups fail.
        EXPECT_EQ(manager().data.size(), MultilanguageManager::DEFAULT_LANGS.size());
        EXPECT_EQ(manager().language(), 1);
        TearDown();
    }
}

TEST_F(LocalisationTest, AnEntryIsAllTheTextInsideIt) {
    // Text is joined in document order at any depth: CDATA counts literally, comments add nothing,
    // and spaces are kept even when there is nothing else.
    const std::pair<const char*, const char*> cases[] = {
        {"<a>one <![CDATA[<two> & ]]>three</a>", "one <two> & three"},
        {"<a>before<!-- a note -->after</a>", "beforeafter"},
        {"<a>Tap <b>the</b> <i>big <u>red</u></i> button</a>", "Tap the big red button"},
        {"<a>  </a>", "  "},
        {"<a/>", ""},
    };
    for (const auto& [entry, expected] : cases) {
        assets = {{"Game/multilanguage-text.xml",
                   std::string("<languages><language>") + entry + "</language></languages>"}};
        start();
        // The table here has a single language, so the list has a single entry and language 0 is
        // chosen.
        MultilanguageManager::Init(std::vector<int>{0});
        EXPECT_EQ(manager().getText("a"), expected) << entry;
        TearDown();
    }
}

// Starts each test with a small table of three languages and the manager set to language 0.
class LabelTest : public LocalisationTest {
protected:
    void SetUp() override {
        // Language 1 lacks "b": a refresh into it stops at a label of "b".
        assets = {
            {"Game/multilanguage-text.xml", table({{{"a", "one\\ntwo"}, {"b", "B"}, {"c", "C"}},
                                                   {{"a", "uno"}, {"c", "ce"}},
                                                   {{"a", "um"}, {"b", "bê"}, {"c", "cê"}}})}};
        start();
        MultilanguageManager::Init();
    }
    /// A UI label (or a world one) of a key, after its first frame.
    Object* label(const std::string& key, bool world = false) {
        Object* o = Object::create("Label-" + key + std::to_string(count++));
        if (world) {
            o->addComponent<TextMesh>()->setText("authored");
        } else {
            o->addComponent<UIText>("authored");
        }
        // The key has to be set before step(), as the label looks its text up on its first frame.
        o->addComponent<MultilanguageText>()->nameID = key;
        step();
        return o;
    }
    static std::string shown(Object* o) {
        if (auto* ui = o->getComponent<UIText>()) return ui->text();
        return o->getComponent<TextMesh>()->text();
    }
    int count = 0;
};

TEST_F(LabelTest, LabelsShowTheirTextWithLineBreaks) {
    Object* ui = label("a");
    Object* world = label("a", true);
    EXPECT_EQ(shown(ui), "one\ntwo");
    EXPECT_EQ(shown(world), "one\ntwo");
    // The table keeps a backslash followed by n; the label turns the pair into a line break only
    // for display.
    EXPECT_EQ(manager().getText("a"), "one\\ntwo");
    EXPECT_EQ(manager().multilanguageTexts.size(), 2u);
}

TEST_F(LabelTest, ChangeLanguageRefreshesInRegistrationOrderAndPersists) {
    Object* first = label("a");
    Object* gone = label("c");
    Object* missing = label("b");
    Object* last = label("c");
    Object::destroy(gone);
    step();
    // Four labels registered and one was destroyed, so a destroyed label leaves the list and the
    // refresh cannot reach it.
    EXPECT_EQ(manager().multilanguageTexts.size(), 3u);

    manager().changeLanguage(2);
    EXPECT_EQ(stored(), 2);
    EXPECT_EQ((std::vector{shown(first), shown(missing), shown(last)}),
              (std::vector<std::string>{"um", "bê", "cê"}));
    EXPECT_EQ(shown(label("c")), "cê");  // a new label shows the new language at once

    // The refresh stops at the label whose key the language lacks; those before it changed.
    EXPECT_THROW(manager().changeLanguage(1), std::out_of_range);
    EXPECT_EQ(shown(first), "uno");
    EXPECT_EQ(shown(missing), "bê");
    EXPECT_EQ(shown(last), "cê");
    // The new language is stored even though the refresh threw, so the next start would use 1
    // while some labels still show language 2.
    EXPECT_EQ(stored(), 1);
}

TEST_F(LabelTest, AMissingKeyKeepsTheAuthoredTextAndIsNotRegistered) {
    manager().changeLanguage(1);
    Object* o = label("b");
    EXPECT_EQ(shown(o), "authored");
    EXPECT_TRUE(manager().multilanguageTexts.empty());
    // Language 0 does have "b", but the label was never registered, so the change does not reach
    // it.
    manager().changeLanguage(0);
    EXPECT_EQ(shown(o), "authored");
}

TEST_F(LabelTest, ALanguageWithoutATableEntryFallsBackTo0) {
    Object* o = label("c");
    manager().changeLanguage(5);
    EXPECT_EQ(manager().language(), 0);
    EXPECT_EQ(stored(), 0);
    EXPECT_EQ(shown(o), "C");
}

TEST(GameTextTable, EveryKeyIsInEveryLanguage) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(BC_TEST_ASSETS "/Game/multilanguage-text.xml"));
    std::vector<std::set<std::string>> keys;
    for (pugi::xml_node language : doc.child("languages").children("language")) {
        auto& set = keys.emplace_back();
        // Sets ignore order, so languages may list their keys differently. A key missing from one
        // language would make its lookup throw.
        for (pugi::xml_node entry : language.children()) set.insert(entry.name());
    }
    ASSERT_EQ(keys.size(), 3u);  // English, Spanish, Portuguese
    EXPECT_EQ(keys[1], keys[0]);
    EXPECT_EQ(keys[2], keys[0]);
}
