/*
 * Answers text lookups by group name and position from a JSON table that holds one entry per
 * language. The constructor parses the table and takes the group names from the language current
 * at that moment. getText() then picks the current language's entry afresh and uses the name's
 * position in that list as the index into it. Groups therefore have to come in the same order in
 * every language.
 */
#include "localisation/MultilanguageStrings.h"

#include "localisation/TableLookup.h"
#include "platform/core/Log.h"
#include "platform/services/Platform.h"
#include "platform/services/Resources.h"

#include <stdexcept>

std::unique_ptr<MultilanguageStrings> MultilanguageStrings::instance;

using localisation::currentLanguage;

void MultilanguageStrings::Init() {
    if (instance) return;
    Resources& resources = Platform::current().resources();
    const char* path = resources.exists("Game/multilanguage-strings", Resources::Kind::Text)
                           ? "Game/multilanguage-strings"
                           : "Model/multilanguage-strings";
    std::optional<std::string> text = resources.readText(path);
    if (!text) Log::error("string table '{}' not found; every string lookup will fail", path);
    instance = std::make_unique<MultilanguageStrings>(text.value_or(std::string()));
}

MultilanguageStrings::MultilanguageStrings(std::string text) : dataText(std::move(text)) {
    try {
        json = nlohmann::json::parse(dataText).get<MultilanguagesStringJsonFrame>();
    } catch (const nlohmann::json::exception& e) {
        Log::error("string table unreadable ({}); every string lookup will fail", e.what());
        return;
    }
    const auto lang = static_cast<std::size_t>(currentLanguage());
    // The cast turns a negative index into a huge one, so this one comparison refuses -1 as well.
    // Returning here leaves hashNames empty, and getText() then finds no group.
    if (lang >= json.laguages.size()) {
        Log::error("string table has no language {}", lang);
        return;
    }
    textData = &json.laguages[lang];
    for (const GroupStringsJsonArray& group : textData->stringsGroups)
        hashNames.push_back(group.nameID);
}

const LanguageStringJsonFrame& MultilanguageStrings::selectLanguage() {
    const int lang = currentLanguage();
    if (lang < 0 || static_cast<std::size_t>(lang) >= json.laguages.size())
        throw std::out_of_range("string table has no language " + std::to_string(lang));
    textData = &json.laguages[static_cast<std::size_t>(lang)];
    return *textData;
}

int MultilanguageStrings::getGroupID(const std::string& name) const {
    return localisation::groupPosition(hashNames, name);
}

const std::string& MultilanguageStrings::getText(const std::string& name, int index) {
    const LanguageStringJsonFrame& language = selectLanguage();
    const int group = getGroupID(name);
    if (group < 0) throw std::out_of_range("string table has no group '" + name + "'");
    // The name list may come from another language, so at() throws std::out_of_range when this one
    // has fewer groups: position 4 fails in a language with 4 groups.
    const auto& strings = language.stringsGroups.at(static_cast<std::size_t>(group)).strings;
    if (index < 0 || static_cast<std::size_t>(index) >= strings.size())
        throw std::out_of_range("string group '" + name + "' has no entry " +
                                std::to_string(index));
    return strings[static_cast<std::size_t>(index)];
}
