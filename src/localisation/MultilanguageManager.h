#pragma once
// The current language of the whole app and the text table. One manager, on "[MultilanguageText]",
// which survives scene changes. Index 0 English, 1 Spanish, 2 Portuguese: the position in `langs`
// and the position of the `language` element in the table must agree.
//
// The language is chosen once, on the first start, from the device language, and persisted under
// "LENGUAGE"; later starts read it back. A stored value that is not the index of a language of
// the table (another type, a fraction, out of range) is chosen again the same way and stored. A
// lookup of a key the current language lacks throws std::out_of_range: there is no fallback text.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class MultilanguageText;

namespace Model {

class MultilanguageManager : public Component {
public:
    static constexpr int ENG = 0;
    static constexpr int SPA = 1;
    static constexpr int POR = 2;
    /// Device language identifiers by language index; entry 0 is the fallback, never compared.
    std::vector<int> langs;
    /// English (10) and Spanish (34).
    static const std::vector<int> DEFAULT_LANGS;
    static constexpr const char* DEFAULT_MODEL_PATH = "Model/multilanguage-text.xml";
    static constexpr const char* DEFAULT_GAME_PATH = "Game/multilanguage-text.xml";
    int LANG = 0;
    static constexpr const char* LANG_KEY = "LENGUAGE";
    /// Labels on screen, in registration order.
    std::vector<Ref<MultilanguageText>> multilanguageTexts;
    /// One map per `language` element, by language index.
    std::vector<std::map<std::string, std::string>> data;
    static Ref<MultilanguageManager> instance;
    static bool initFlag;

    /// Creates the manager once; later calls do nothing, whatever list they get.
    static void Init(std::optional<std::vector<int>> langs = std::nullopt);

    void awake() override;
    /// Reads the table into `data`; without a usable one every language's map is empty.
    void loadData();
    /// Sets LANG from the store, or from the device language when the store holds no language
    /// of the table. Runs after loadData.
    void loadLenguagePreference();
    /// Shows the label's text for the current language, then registers it. Throws
    /// std::out_of_range (and does not register it) when the key is missing.
    void addMultilanguageText(MultilanguageText* mt);
    void removeMultilanguageText(MultilanguageText* mt);
    /// Persists and applies a language, then refreshes every label in registration order. An
    /// index without a table entry falls back to 0.
    void changeLanguage(int lang);
    int language() const { return LANG; }
    /// The key's text in the current language, "\n" pairs unchanged.
    const std::string& getText(const std::string& nameID) const;

private:
    /// LANG without a table entry goes to 0 (and is stored), with a log line.
    void checkLanguageInTable();
    /// The index whose `langs` entry is the device language, when the table has it; else 0.
    int deviceChoice() const;
    bool inTable(int lang) const;
};

}  // namespace Model
