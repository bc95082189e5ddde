#pragma once
// Short per-language texts by group name and position ("numbers", 3 -> "three"), read from
// "Game/multilanguage-strings" (else "Model/..."). Every lookup reads the current language
// afresh. A missing group, position or language throws std::out_of_range; texts are returned as
// they are (no "\n" conversion). Main thread only.
#include "localisation/JsonFrames.h"

#include <memory>
#include <string>
#include <vector>

class MultilanguageStrings {
public:
    std::string dataText;
    static std::unique_ptr<MultilanguageStrings> instance;
    /// Group names in group order, from the language current at creation.
    std::vector<std::string> hashNames;
    MultilanguagesStringJsonFrame json;
    /// The current language's entry of `json`, set again by every lookup (null until a language
    /// is found); not to be kept past a change of `json`.
    const LanguageStringJsonFrame* textData = nullptr;

    /// Creates the table from the resources if there is none.
    static void Init();
    /// A table from its text; unparsable text is logged and gives an empty table.
    explicit MultilanguageStrings(std::string text);

    const std::string& getText(const std::string& name, int index);
    int getGroupID(const std::string& name) const;

private:
    const LanguageStringJsonFrame& selectLanguage();
};
