/*
 * Keeps the app's text table and current language on one object that outlives scene changes, and
 * pushes translated text into registered labels. Init creates the manager, reads the XML table
 * into one key-to-text map per language, and only then picks the language, because a stored or
 * device index is checked against that table. LANG indexes the maps for every lookup. A language
 * change stores the index, corrects it if the table lacks it, has the sounds prepare if they
 * exist, and then refreshes the labels.
 */
#include "localisation/MultilanguageManager.h"

#include "localisation/MultilanguageSounds.h"
#include "localisation/MultilanguageText.h"
#include "platform/core/Log.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Platform.h"
#include "platform/services/Resources.h"

#include <pugixml.hpp>

#include <algorithm>
#include <stdexcept>

namespace Model {

// The position here is the language index, so with this list the device language can select only 0
// or 1.
const std::vector<int> MultilanguageManager::DEFAULT_LANGS{
    static_cast<int>(SystemLanguage::English), static_cast<int>(SystemLanguage::Spanish)};
Ref<MultilanguageManager> MultilanguageManager::instance;
bool MultilanguageManager::initFlag = false;

namespace {
std::string withoutXml(std::string path) {
    if (path.ends_with(".xml")) path.resize(path.size() - 4);
    return path;
}

// Every piece of text inside the entry, in document order: plain text and CDATA, also inside
// inline elements; comments are not text.
std::string textContent(pugi::xml_node entry) {
    // The walker visits descendants depth first, which joins text around and inside inline
    // elements in reading order; returning false from for_each would end the walk early.
    struct Collect : pugi::xml_tree_walker {
        std::string text;
        bool for_each(pugi::xml_node& node) override {
            if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
                text += node.value();
            return true;
        }
    } collect;
    entry.traverse(collect);
    // A member of a local is not moved implicitly on return, so without std::move the string would
    // be copied.
    return std::move(collect.text);
}
}  // namespace

void MultilanguageManager::Init(std::optional<std::vector<int>> langs) {
    if (initFlag) return;
    // Set before the object is created, so a nested or repeated call returns at the first line.
    initFlag = true;
    if (instance) return;
    Object* o = Object::create("[MultilanguageText]");
    auto* manager = o->addComponent<MultilanguageManager>();
    if (instance.get() != manager) return;  // another one won
    // Must precede both loads: loadData sizes its empty table from langs, and the device choice
    // searches it.
    manager->langs = langs ? std::move(*langs) : DEFAULT_LANGS;
    // The table first: a stored language is only taken when the table has it.
    manager->loadData();
    manager->loadLenguagePreference();
}

// The first manager to wake claims the instance; a later one destroys its own object and leaves
// the instance alone.
void MultilanguageManager::awake() {
    if (instance && instance.get() != this) {
        Object::destroy(&object());
        return;
    }
    instance = this;
    Object::dontDestroyOnLoad(&object());
}

void MultilanguageManager::loadLenguagePreference() {
    KeyValueStore& store = Platform::current().store();
    if (store.has(LANG_KEY)) {
        // Not a whole number, or one out of int's range, reads as -1: no language.
        const int stored = store.getInt(LANG_KEY, -1);
        if (inTable(stored)) {
            LANG = stored;
            return;
        }
        LANG = deviceChoice();
        Log::warn(
            "stored \"{}\" is no language of the text table; using {} from the device "
            "language",
            LANG_KEY, LANG);
    } else {
        LANG = deviceChoice();
    }
    // Reached only when the language was chosen afresh, since a valid stored index returns
    // earlier.
    store.setInt(LANG_KEY, LANG);
}

int MultilanguageManager::deviceChoice() const {
    const int device = static_cast<int>(Platform::current().language());
    // The first match decides. With langs {10, 34} and device 34, i = 1 matches and gives 1 if the
    // table has at least two languages, else 0.
    for (std::size_t i = 1; i < langs.size(); ++i) {
        if (device == langs[i]) return inTable(int(i)) ? int(i) : 0;
    }
    return 0;
}

bool MultilanguageManager::inTable(int lang) const {
    return lang >= 0 && static_cast<std::size_t>(lang) < data.size();
}

void MultilanguageManager::loadData() {
    Resources& resources = Platform::current().resources();
    std::string path = withoutXml(DEFAULT_GAME_PATH);
    if (!resources.exists(path, Resources::Kind::Text)) path = withoutXml(DEFAULT_MODEL_PATH);
    // Without a usable table every language gets an empty map, so every lookup fails as a
    // missing key does.
    auto unusable = [this, &path](const std::string& why) {
        Log::error("text table '{}': {}; every text lookup will fail", path, why);
        // At least one map is kept, so index 0 stays valid even when langs is empty.
        data.assign(std::max<std::size_t>(langs.size(), 1), {});
    };
    const std::optional<std::string> text = resources.readText(path);
    if (!text) return unusable("not found");
    pugi::xml_document doc;
    // White space between inline elements is part of a text: keep it.
    if (const pugi::xml_parse_result parsed =
            doc.load_string(text->c_str(), pugi::parse_default | pugi::parse_ws_pcdata);
        !parsed)
        return unusable(std::string("not well-formed XML: ") + parsed.description());
    const pugi::xml_node root = doc.child("languages");
    if (!root) return unusable("no root element 'languages'");
    std::vector<std::map<std::string, std::string>> table;
    for (const pugi::xml_node language : root.children("language")) {
        // Added even for an element without entries, so later languages keep their index.
        auto& entries = table.emplace_back();
        for (const pugi::xml_node entry : language.children()) {
            // Keeping white space makes the gaps between entries text nodes, which are skipped
            // here.
            if (entry.type() != pugi::node_element) continue;
            // emplace leaves an existing key untouched and reports false; one duplicate rejects
            // the whole table.
            if (!entries.emplace(entry.name(), textContent(entry)).second)
                return unusable("key '" + std::string(entry.name()) + "' twice in language " +
                                std::to_string(table.size() - 1));
        }
    }
    if (table.empty()) return unusable("no 'language' element");
    // Replaced only after the full parse, so a half-read table never reaches data.
    data = std::move(table);
}

void MultilanguageManager::checkLanguageInTable() {
    if (inTable(LANG)) return;
    Log::warn("language {} has no entry in the text table; using 0", LANG);
    LANG = 0;
    Platform::current().store().setInt(LANG_KEY, LANG);
}

// The reference points into data and is valid until the table is loaded again.
const std::string& MultilanguageManager::getText(const std::string& nameID) const {
    const auto& texts = data.at(static_cast<std::size_t>(LANG));
    auto found = texts.find(nameID);
    if (found == texts.end())
        throw std::out_of_range("no text '" + nameID + "' in language " + std::to_string(LANG));
    return found->second;
}

void MultilanguageManager::addMultilanguageText(MultilanguageText* mt) {
    mt->updateText(getText(mt->nameID));
    multilanguageTexts.emplace_back(mt);
}

void MultilanguageManager::removeMultilanguageText(MultilanguageText* mt) {
    const Ref<MultilanguageText> ref(mt);
    // Also sweeps out labels that no longer exist.
    std::erase_if(multilanguageTexts,
                  [&](const Ref<MultilanguageText>& r) { return r == ref || !r; });
}

void MultilanguageManager::changeLanguage(int lang) {
    Platform::current().store().setInt(LANG_KEY, lang);
    LANG = lang;
    // With two languages, a request for 7 is stored first, then both LANG and the stored value
    // become 0.
    checkLanguageInTable();
    if (MultilanguageSounds::instance) MultilanguageSounds::instance->prepare();
    // A copy: a refreshed label may register or unregister others.
    const std::vector<Ref<MultilanguageText>> labels = multilanguageTexts;
    for (const Ref<MultilanguageText>& label : labels) {
        // Labels destroyed during the loop are skipped. A missing key throws out of the loop,
        // leaving the remaining labels with their earlier text.
        if (label) label->updateText(getText(label->nameID));
    }
}

}  // namespace Model
