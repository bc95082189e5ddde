/*
 * Loads a table of voice groups and hands out decoded clips for the language in use. A request
 * travels through prepare(), the asset fetch, decode() on a worker thread, poll() on the main
 * thread and take(), which fills the grid. Each request carries a ticket, and a result whose
 * ticket is no longer the latest is dropped. loadings_ holds the owning references while the
 * callbacks hold weak ones, so a callback that outlives the table finds nothing and returns.
 */
#include "localisation/MultilanguageSounds.h"

#include "localisation/TableLookup.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/AssetFetch.h"
#include "platform/services/Platform.h"
#include "platform/services/Resources.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <optional>
#include <stdexcept>

std::unique_ptr<MultilanguageSounds> MultilanguageSounds::instance;

namespace {
// The clip name of a `paths` entry for a language: the whole entry, or its part at the
// language's position when it holds a "|" (empty when there is no such part).
std::string clipName(const std::string& entry, std::size_t language) {
    // With "hello|hola", language 0 gives "hello", and language 1 starts after the bar, at 6, and
    // gives "hola"; language 2 finds no second bar and gives an empty string.
    if (entry.find('|') == std::string::npos) return entry;
    std::size_t from = 0;
    for (std::size_t part = 0; part < language && from != std::string::npos; ++part) {
        from = entry.find('|', from);
        if (from != std::string::npos) ++from;
    }
    return from == std::string::npos ? std::string()
                                     : entry.substr(from, entry.find('|', from) - from);
}
}  // namespace

// One language's clips, decoded on a worker thread; the main thread takes them once `decoded`
// is ready, so the worker touches nothing but its own copies.
struct MultilanguageSounds::Loading {
    struct Cell {
        std::size_t group;
        std::size_t clip;
        std::string path;  // resource path, without extension
    };
    struct Result {
        std::optional<AudioClip::Samples> samples;  // none when the file does not exist
        std::string name;
    };

    // A plain pointer; the callbacks follow it only after locking their weak reference to this
    // loading, which fails once the table has gone.
    MultilanguageSounds* table;
    int language;
    std::uint64_t ticket;
    std::vector<Cell> cells;
    std::future<std::vector<Result>> decoded;
};

void MultilanguageSounds::Init() {
    if (instance) return;
    Resources& resources = Platform::current().resources();
    std::string folder = "Game/";
    if (!resources.exists(folder + "multilanguage-sounds", Resources::Kind::Text))
        folder = "Model/";
    std::optional<std::string> text = resources.readText(folder + "multilanguage-sounds");
    if (!text) Log::error("voice table '{}multilanguage-sounds' not found", folder);
    instance = std::make_unique<MultilanguageSounds>(text.value_or(std::string()), folder);
}

MultilanguageSounds::MultilanguageSounds(std::string text, std::string source)
    : dataText(std::move(text)), sourcePath(std::move(source)) {
    try {
        json = nlohmann::json::parse(dataText).get<MultilanguageSoundJsonFrame>();
    } catch (const nlohmann::json::exception& e) {
        Log::error("voice table unreadable ({}); every voice lookup will fail", e.what());
    }
    hashKeys.resize(json.groupSounds.size());
    loadSounds();
}

MultilanguageSounds::~MultilanguageSounds() = default;

void MultilanguageSounds::loadSounds() {
    std::size_t clipCount = 0;
    for (const GroupSoundsJsonArray& group : json.groupSounds)
        clipCount = std::max(clipCount, group.paths.size());
    // Every group gets as many cells as the longest list: with lists of 3 and 1 paths, the second
    // group's cells 1 and 2 stay null.
    sounds.assign(
        json.groupSounds.size(),
        std::vector(languages.size(), std::vector<std::shared_ptr<AudioClip>>(clipCount)));
    for (std::size_t i = 0; i < json.groupSounds.size(); ++i)
        hashKeys[i] = json.groupSounds[i].nameID;
    // Rebuilding the grid makes both language marks stale, and the new ticket keeps a decoding
    // already under way from writing into it with old positions.
    preparedLanguage_ = requestedLanguage_ = -1;
    ++latestTicket_;
}

void MultilanguageSounds::prepare() {
    const int lang = localisation::currentLanguage();
    if (lang < 0 || static_cast<std::size_t>(lang) >= languages.size()) return;
    if (lang == requestedLanguage_) return;
    requestedLanguage_ = lang;
    ++latestTicket_;  // what is still under way for another language is only let go
    // Going from English to Spanish and back before the Spanish clips land ends here: the grid
    // still holds English, and the raised ticket makes take() drop the Spanish ones.
    if (lang == preparedLanguage_) return;

    auto loading = std::make_shared<Loading>();
    loading->table = this;
    loading->language = lang;
    loading->ticket = latestTicket_;
    const auto language = static_cast<std::size_t>(lang);
    for (std::size_t i = 0; i < json.groupSounds.size(); ++i) {
        const std::vector<std::string>& paths = json.groupSounds[i].paths;
        for (std::size_t k = 0; k < paths.size(); ++k) {
            const std::string name = clipName(paths[k], language);
            // For folder "Game/", language 1 and entry "hello|hola" the path is
            // "Game/MultilangSounds/SPA/hola". An empty part makes no cell, so its place stays
            // null without a missing-clip message.
            if (!name.empty())
                loading->cells.push_back(
                    {i, k, sourcePath + PATH + languages[language] + "/" + name});
        }
    }
    loadings_.push_back(loading);
    // A browser page fetches a language's voices the first time it is asked for.
    std::vector<std::string> paths;
    for (const Loading::Cell& cell : loading->cells) paths.push_back(cell.path);
    AssetFetch::resources(paths, Resources::Kind::Audio, [weak = std::weak_ptr(loading)] {
        if (const std::shared_ptr<Loading> l = weak.lock()) l->table->decode(l);
    });
}

void MultilanguageSounds::decode(const std::shared_ptr<Loading>& loading) {
    // The worker reads from copies: the resources folder and the cells' paths.
    loading->decoded =
        decoders_.result([resources = Platform::current().resources(), cells = loading->cells] {
            std::vector<Loading::Result> results(cells.size());
            for (std::size_t c = 0; c < cells.size(); ++c) {
                const auto file = resources.resolve(cells[c].path, Resources::Kind::Audio);
                if (!file) continue;
                results[c].samples = AudioClip::decode(*file);
                results[c].name = file->stem().string();
            }
            return results;
        });
    poll(loading);
}

void MultilanguageSounds::poll(const std::shared_ptr<Loading>& loading) {
    Engine* engine = Engine::find();
    if (!engine) {
        Log::error("voice table: no engine to hand the clips to; they stay empty");
        return;
    }
    engine->mainThread().post([weak = std::weak_ptr(loading)] {
        const std::shared_ptr<Loading> l = weak.lock();
        if (!l) return;  // the table went
        // A zero wait only asks whether the result is there; if not, the check is posted again, so
        // the main thread does not block on the decoding.
        if (l->decoded.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            poll(l);
            return;
        }
        l->table->take(*l);
    });
}

void MultilanguageSounds::take(Loading& loading) {
    std::vector<Loading::Result> results = loading.decoded.get();
    if (loading.ticket == latestTicket_) {
        // The old clips go only now, when their replacements are decoded; a caller still holding
        // one keeps it alive through its shared pointer.
        for (auto& group : sounds)
            for (auto& clips : group) std::fill(clips.begin(), clips.end(), nullptr);
        const auto language = static_cast<std::size_t>(loading.language);
        for (std::size_t c = 0; c < results.size(); ++c) {
            const Loading::Cell& cell = loading.cells[c];
            Loading::Result& result = results[c];
            if (!result.samples) {
                Log::error("missing voice clip '{}'", cell.path);
                continue;
            }
            sounds[cell.group][language][cell.clip] =
                AudioClip::decoded(std::move(result.name), std::move(*result.samples));
        }
        // Set even when some clips were missing, so isReady() means that the loading has landed,
        // not that every cell is filled.
        preparedLanguage_ = loading.language;
    }
    // Comes last because it drops the table's reference; the one held by the poll() task keeps the
    // loading valid until this returns.
    std::erase_if(loadings_, [&](const auto& l) { return l.get() == &loading; });
}

bool MultilanguageSounds::isReady() const {
    const int lang = localisation::currentLanguage();
    // Both must match: with English in the grid, Spanish requested and the current language
    // English again, the answer is false, because the Spanish clips would still replace the
    // English ones until prepare() is called again.
    return preparedLanguage_ == lang && requestedLanguage_ == lang;
}

int MultilanguageSounds::getGroupID(const std::string& name) const {
    return localisation::groupPosition(hashKeys, name);
}

std::shared_ptr<AudioClip> MultilanguageSounds::getSound(const std::string& name, int index) const {
    const int group = getGroupID(name);
    if (group < 0) throw std::out_of_range("voice table has no group '" + name + "'");
    const int lang = localisation::currentLanguage();
    if (lang < 0 || static_cast<std::size_t>(lang) >= languages.size())
        throw std::out_of_range("voice table has no language " + std::to_string(lang));
    const auto& clips = sounds[static_cast<std::size_t>(group)][static_cast<std::size_t>(lang)];
    // Checked against the longest list, not this group's own: with a longest list of 3, a group of
    // one path gives null for index 2 and throws for 3.
    if (index < 0 || static_cast<std::size_t>(index) >= clips.size())
        throw std::out_of_range("voice group '" + name + "' has no clip " + std::to_string(index));
    return clips[static_cast<std::size_t>(index)];
}

void MultilanguageSounds::print() const { Log::debug("{}", dataText); }
