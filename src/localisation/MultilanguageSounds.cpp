/*
 * Turns the voice table into a grid of loaded clips indexed by group, language and position. Init
 * picks the folder and reads the text, the constructor parses it, and loadSounds fills the grid
 * and the group names used for lookup. getSound then only finds the indices, checks them and
 * returns the cell. The clip loader has to be set before the table is created, since clips are
 * loaded only at that point.
 */
#include "localisation/MultilanguageSounds.h"

#include "localisation/TableLookup.h"
#include "platform/core/Log.h"
#include "platform/services/Platform.h"
#include "platform/services/Resources.h"

#include <algorithm>
#include <stdexcept>

std::unique_ptr<MultilanguageSounds> MultilanguageSounds::instance;

void MultilanguageSounds::Init() {
    if (instance) return;
    Resources& resources = Platform::current().resources();
    std::string folder = "Game/";
    // The folder found here serves for the clips as well, so a table and its clips have to sit
    // under the same one.
    if (!resources.exists(folder + "multilanguage-sounds", Resources::Kind::Text))
        folder = "Model/";
    std::optional<std::string> text = resources.readText(folder + "multilanguage-sounds");
    if (!text) Log::error("voice table '{}multilanguage-sounds' not found", folder);
    // An instance is created even when no table was found, so later calls do not try to read it
    // again.
    instance = std::make_unique<MultilanguageSounds>(text.value_or(std::string()), folder);
}

MultilanguageSounds::MultilanguageSounds(std::string text, std::string source)
    : dataText(std::move(text)), sourcePath(std::move(source)) {
    try {
        json = nlohmann::json::parse(dataText).get<MultilanguageSoundJsonFrame>();
    } catch (const nlohmann::json::exception& e) {
        Log::error("voice table unreadable ({}); every voice lookup will fail", e.what());
    }
    // Has to come before loadSounds, which writes the names by index.
    hashKeys.resize(json.groupSounds.size());
    loadSounds();
}

void MultilanguageSounds::loadSounds() {
    std::size_t clipCount = 0;
    // The longest list sets the width of every group. With groups of 1 and 3 paths both get 3
    // cells, and positions 1 and 2 of the shorter one return an empty clip instead of throwing.
    for (const GroupSoundsJsonArray& group : json.groupSounds)
        clipCount = std::max(clipCount, group.paths.size());
    sounds.assign(
        json.groupSounds.size(),
        std::vector(languages.size(), std::vector<std::shared_ptr<AudioClip>>(clipCount)));
    if (!clipLoader) Log::error("voice table: no clip loader set; every clip stays empty");
    for (std::size_t i = 0; i < json.groupSounds.size(); ++i) {
        const GroupSoundsJsonArray& group = json.groupSounds[i];
        hashKeys[i] = group.nameID;
        for (std::size_t j = 0; j < languages.size(); ++j) {
            for (std::size_t k = 0; k < group.paths.size(); ++k) {
                const std::string& entry = group.paths[k];
                std::string name = entry;
                // Skips j separators, then takes the text up to the next one or the end. For
                // "hi|hola", j = 0 gives "hi"; j = 1 moves `from` to 3 and gives "hola". An entry
                // without a separator keeps its full name for each language.
                if (entry.find('|') != std::string::npos) {
                    std::size_t from = 0;
                    for (std::size_t part = 0; part < j && from != std::string::npos; ++part) {
                        from = entry.find('|', from);
                        if (from != std::string::npos) ++from;
                    }
                    name = from == std::string::npos
                               ? std::string()
                               : entry.substr(from, entry.find('|', from) - from);
                }
                // An empty part, as the second one in "hi|", leaves its cell empty without a log
                // line.
                if (name.empty() || !clipLoader) continue;
                // For example "Game/MultilangSounds/SPA/hola".
                sounds[i][j][k] = clipLoader(sourcePath + PATH + languages[j] + "/" + name);
            }
        }
    }
}

int MultilanguageSounds::getGroupID(const std::string& name) const {
    return localisation::groupPosition(hashKeys, name);
}

// Group, language and position are each checked before they index the grid, and the message tells
// which one failed. The clip returned is shared with the table and may be empty, so callers need
// to test it.
std::shared_ptr<AudioClip> MultilanguageSounds::getSound(const std::string& name, int index) const {
    const int group = getGroupID(name);
    if (group < 0) throw std::out_of_range("voice table has no group '" + name + "'");
    const int lang = localisation::currentLanguage();
    if (lang < 0 || static_cast<std::size_t>(lang) >= languages.size())
        throw std::out_of_range("voice table has no language " + std::to_string(lang));
    const auto& clips = sounds[static_cast<std::size_t>(group)][static_cast<std::size_t>(lang)];
    if (index < 0 || static_cast<std::size_t>(index) >= clips.size())
        throw std::out_of_range("voice group '" + name + "' has no clip " + std::to_string(index));
    return clips[static_cast<std::size_t>(index)];
}

// Logs the raw text as read, which is also there when parsing failed.
void MultilanguageSounds::print() const { Log::debug("{}", dataText); }
