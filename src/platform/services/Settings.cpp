/*
 * Loads the settings by running one table over two JSON files: the base file in the assets folder
 * and an optional override. readJson parses each, checkKnown rejects override keys the table
 * lacks, and lookup finds a dotted key, in the override first and then in the base. The table's
 * entry checks the value and stores it in the Settings being built. Problems found on the way go
 * through fail, which throws SettingsError, so no half-filled Settings is returned.
 */
#include "platform/services/Settings.h"

#include "platform/core/JsonParse.h"
#include "platform/core/Log.h"
#include "platform/core/SafeText.h"
#include "platform/services/HttpUrl.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <sstream>

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Where a value came from, for error messages.
struct Source {
    // Both pointers are borrowed: the JSON document and the path must outlive the Source, as they
    // do throughout load's loop.
    const json* value;
    const fs::path* file;
};

// An empty key leaves the key out of the message, for problems with the file as a whole.
[[noreturn]] void fail(const fs::path& file, const std::string& key, const std::string& what) {
    throw SettingsError("settings: " + file.string() +
                        (key.empty() ? "" : ": key '" + safeText(key) + "'") + ": " + what);
}

json readJson(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) fail(file, "", "cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    json doc;
    try {
        doc = parseJson(text.str());
    } catch (const JsonParseError& e) {
        // Turned into a SettingsError so that bad JSON and bad values reach load's caller as one
        // exception type, still naming the key the parser reported.
        fail(file, e.key(), e.what());
    }
    if (!doc.is_object()) fail(file, "", "must hold a JSON object");
    return doc;
}

// Walks down one object level per dot-separated part. For "ads.banner_id" the first pass takes
// "ads" (dot at 3) and moves start to 4; the second finds no further dot, takes "banner_id" and
// returns its node. A missing part, or a parent that is not an object, gives nullptr. The result
// points into doc, so it is valid only while doc lives unchanged.
const json* lookup(const json& doc, const std::string& dotted) {
    const json* node = &doc;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = dotted.find('.', start);
        std::string part =
            dotted.substr(start, dot == std::string::npos ? dotted.npos : dot - start);
        if (!node->is_object()) return nullptr;
        auto it = node->find(part);
        if (it == node->end()) return nullptr;
        node = &*it;
        if (dot == std::string::npos) return node;
        start = dot + 1;
    }
}

// Every leaf of the override must be a known key: a typo must not silently do nothing.
void checkKnown(const json& node, const std::string& prefix,
                const std::map<std::string, int>& known, const fs::path& file) {
    for (auto it = node.begin(); it != node.end(); ++it) {
        std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
        if (known.count(key)) continue;
        bool isSection = false;
        // The added dot makes only whole parts match: "ads" is a section because "ads.app_id"
        // begins with "ads.", while "ad" is not, as no key begins with "ad.".
        for (auto& [k, unused] : known) isSection |= k.rfind(key + ".", 0) == 0;
        // A section name holding a plain value, such as "ads": 5, is refused too; an empty object
        // passes, since it has nothing to check.
        if (isSection && it->is_object()) {
            checkKnown(*it, key, known, file);
        } else {
            fail(file, key, "is not a known setting");
        }
    }
}

std::string asString(const Source& s, const std::string& key) {
    if (!s.value->is_string()) fail(*s.file, key, "must be a string");
    return s.value->get<std::string>();
}

std::string asUrl(const Source& s, const std::string& key, bool allowFile) {
    std::string url = asString(s, key);
    const bool ok = HttpUrl::hasHost(url) || (allowFile && url.rfind("file://", 0) == 0);
    if (!ok)
        fail(*s.file, key,
             allowFile ? "must be an http:// or https:// address with a host, or a file:// one"
                       : "must be an http:// or https:// address with a host");
    return url;
}

}  // namespace

Settings Settings::load(const fs::path& assetsDir, const std::optional<fs::path>& overrideFile) {
    using Apply = std::function<void(Settings&, const Source&, const std::string&)>;
    // Each entry pairs a dotted key with the code that checks and stores its value. The list is
    // also the set of keys that must be present, so a new entry needs a value in the base file, or
    // loading fails unless an override supplies it.
    const std::vector<std::pair<std::string, Apply>> schema = {
        {"publisher.server_base_url",
         [](Settings& s, const Source& v, const std::string& k) {
             s.serverBaseUrl = asUrl(v, k, false);
         }},
        {"publisher.privacy_policy_path",
         [](Settings& s, const Source& v, const std::string& k) {
             s.privacyPolicyPath = asString(v, k);
             if (s.privacyPolicyPath.empty() || s.privacyPolicyPath[0] != '/')
                 fail(*v.file, k, "must start with '/'");
         }},
        {"publisher.store_web_address",
         [](Settings& s, const Source& v, const std::string& k) {
             s.storeWebAddress = asUrl(v, k, false);
         }},
        {"publisher.shared_document_link",
         [](Settings& s, const Source& v, const std::string& k) {
             s.sharedDocumentLink = asUrl(v, k, false);
         }},
        {"probe.address", [](Settings& s, const Source& v,
                             const std::string& k) { s.probeAddress = asUrl(v, k, false); }},
        {"probe.marker",
         [](Settings& s, const Source& v, const std::string& k) {
             s.probeMarker = asString(v, k);
             if (s.probeMarker.empty()) fail(*v.file, k, "must not be empty");
         }},
        {"ads.app_id",
         [](Settings& s, const Source& v, const std::string& k) { s.adAppId = asString(v, k); }},
        {"ads.interstitial_id", [](Settings& s, const Source& v,
                                   const std::string& k) { s.adInterstitialId = asString(v, k); }},
        {"ads.banner_id",
         [](Settings& s, const Source& v, const std::string& k) { s.adBannerId = asString(v, k); }},
        {"ads.rewarded_id", [](Settings& s, const Source& v,
                               const std::string& k) { s.adRewardedId = asString(v, k); }},
        {"ads.desktop_load_delay",
         [](Settings& s, const Source& v, const std::string& k) {
             // Beyond a float's range the conversion below would be undefined.
             if (!v.value->is_number() || v.value->get<double>() < 0 ||
                 v.value->get<double>() > std::numeric_limits<float>::max())
                 fail(*v.file, k, "must be a number of seconds, 0 or more");
             s.adDesktopLoadDelay = v.value->get<float>();
         }},
        {"assets.cache_budget_mb",
         [](Settings& s, const Source& v, const std::string& k) {
             if (!v.value->is_number() || v.value->get<double>() < 0 ||
                 v.value->get<double>() > 1e6)
                 fail(*v.file, k, "must be a number of MiB, 0 to 1000000");
             s.assetCacheBudgetMb = v.value->get<double>();
         }},
        {"ads.fail_every_load",
         [](Settings& s, const Source& v, const std::string& k) {
             if (!v.value->is_boolean()) fail(*v.file, k, "must be true or false");
             s.adFailEveryLoad = v.value->get<bool>();
         }},
        {"parental_gate.hidden_key_sequence",
         [](Settings& s, const Source& v, const std::string& k) {
             const json& a = *v.value;
             // The length is tested before an element is read, because indexing a const JSON array
             // does not check its bounds.
             if (!a.is_array() || a.size() != kHiddenSequenceLength)
                 fail(*v.file, k, "must be a list of 7 digits");
             for (std::size_t i = 0; i < kHiddenSequenceLength; ++i) {
                 // Compared as JSON numbers: get<int>() would wrap a huge one into range.
                 if (!a[i].is_number_integer() || a[i] < 0 || a[i] > 9)
                     fail(*v.file, k, "must be a list of 7 digits");
                 s.hiddenKeySequence[i] = a[i].get<int>();
             }
         }},
        {"remote_config.source",
         [](Settings& s, const Source& v, const std::string& k) {
             s.remoteConfigSource = asUrl(v, k, true);
         }},
        {"android.installed_packages",
         [](Settings& s, const Source& v, const std::string& k) {
             const json& a = *v.value;
             if (!a.is_array()) fail(*v.file, k, "must be a list of package names");
             // The list replaces what was there, and an empty one is allowed. Lists from the two
             // files are not merged: only the value that lookup chose arrives here.
             s.installedPackages.clear();
             for (const json& p : a) {
                 if (!p.is_string()) fail(*v.file, k, "must be a list of package names");
                 s.installedPackages.push_back(p.get<std::string>());
             }
         }},
    };

    const fs::path baseFile = assetsDir / kFileName;
    const json base = readJson(baseFile);
    json over;
    if (overrideFile) {
        over = readJson(*overrideFile);
        std::map<std::string, int> known;
        for (auto& [key, unused] : schema) known[key] = 0;
        checkKnown(over, "", known, *overrideFile);
    }

    Settings settings;
    for (auto& [key, apply] : schema) {
        // A null written in the override still counts as found: lookup returns a pointer to it, so
        // the entry's type check refuses it instead of falling back to the base.
        const json* v = overrideFile ? lookup(over, key) : nullptr;
        const fs::path* from = overrideFile ? &*overrideFile : &baseFile;
        if (!v) {
            v = lookup(base, key);
            // Switched together with the value, so that an error names the file that holds the bad
            // value.
            from = &baseFile;
        }
        if (!v) fail(baseFile, key, "is missing");
        apply(settings, Source{v, from}, key);
    }
    Log::info("settings: loaded {}{}", baseFile.string(),
              overrideFile ? " with overrides from " + overrideFile->string() : std::string());
    return settings;
}
