/*
 * Connects the engine to its browser page through small JavaScript functions: it reads strings the
 * page holds, opens tabs and downloads missing assets into Emscripten's file system. fetchAssets
 * parks each request in a map under a number and hands only that number to the script. When every
 * download has settled, the script asks bc_assets_failed_buffer for room, copies the failures in
 * and calls bc_assets_arrived, which removes the request and runs its callback.
 */
#include "platform/services/WebPage.h"

#include "platform/core/Log.h"
#include "platform/core/SafeText.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <memory>
#include <unordered_map>

namespace fs = std::filesystem;

// clang-format off
EM_JS(int, bc_page_text, (int which, char* out, int size), {
    var text = [
        Module.bcDataFolder, Module.bcAssetsFolder, navigator.language || "",
        JSON.stringify(Array.from(new URLSearchParams(location.search)))
    ][which];
    return stringToUTF8(text || "", out, size);
});
// clang-format on

// Fetches each file into the assets folder, then calls bc_assets_arrived(request, failed) with
// the failed ones' names, one a line, in the buffer bc_assets_failed_buffer gives.
// clang-format off
EM_JS(void, bc_assets_fetch, (int request, const char* names), {
    var files = UTF8ToString(names).split("\n");
    var root = Module.bcAssetsFolder;
    Promise
        .all(files.map(function(name) {
            return fetch("assets/" + name)
                .then(function(response) {
                    // fetch also succeeds for an error status, so without this a 404's error page
                    // would be written as the asset.
                    if (!response.ok) throw new Error("HTTP " + response.status);
                    return response.arrayBuffer();
                })
                .then(function(bytes) {
                    var path = root + "/" + name;
                    // writeFile does not create missing folders.
                    FS.mkdirTree(PATH.dirname(path));
                    FS.writeFile(path, new Uint8Array(bytes));
                    return "";
                })
                .catch(function(error) { return name + ": " + error.message; });
        }))
        .then(function(results) {
            // Successes gave "" and drop out here; each failure was caught above, so one bad file
            // does not end Promise.all early.
            var failed = new TextEncoder().encode(results.filter(Boolean).join("\n"));
            // The size is in UTF-8 bytes, not characters. With no failures it is 0, the buffer is
            // null and the copy is skipped.
            var at = _bc_assets_failed_buffer(request, failed.length);
            if (at) HEAPU8.set(failed, at);
            _bc_assets_arrived(request);
        });
});
// clang-format on

// clang-format off
EM_JS(int, bc_page_open_tab, (const char* url), {
    var tab = window.open(UTF8ToString(url), "_blank");
    if (!tab) return 0;
    tab.opener = null;  // the page it opens cannot reach back into the game
    return 1;
});
// clang-format on

namespace {
std::string pageText(int which) {
    std::string text(4096, '\0');
    // stringToUTF8 returns the bytes written without the terminator ("es-ES" gives 5), so this
    // trims the buffer; text beyond 4095 bytes is cut.
    text.resize(static_cast<std::size_t>(bc_page_text(which, text.data(), int(text.size()))));
    return text;
}

struct Request {
    WebPage::Arrived arrived;
    std::vector<std::string> failed;  // refused before any fetch
    std::string fetchFailures;        // from the page, one a line
};
std::unordered_map<int, Request> requests;
int nextRequest = 1;

// Compares whole path parts: "art/../x.png" is refused, "art/a..b.png" passes.
bool insideFolder(const std::string& path) {
    const fs::path p(path);
    return !path.empty() && p.is_relative() &&
           std::none_of(p.begin(), p.end(), [](const fs::path& part) { return part == ".."; });
}
}  // namespace

fs::path WebPage::dataFolder() { return pageText(0); }
fs::path WebPage::assetsFolder() { return pageText(1); }
std::string WebPage::language() { return pageText(2); }

std::vector<std::pair<std::string, std::string>> WebPage::query() {
    std::vector<std::pair<std::string, std::string>> pairs;
    try {
        // The page sends pairs such as [["lang","es_ES"],["skip-intro",""]]; on an exception the
        // pairs read so far are still returned.
        for (const auto& pair : nlohmann::json::parse(pageText(3)))
            pairs.emplace_back(pair.at(0).get<std::string>(), pair.at(1).get<std::string>());
    } catch (const nlohmann::json::exception& e) {
        Log::error("page: its address's query cannot be read ({})", e.what());
    }
    return pairs;
}
const std::set<std::string>& WebPage::siteFiles() {
    // Read once, at the first call, so the list must be in the assets folder by then; a file that
    // does not open gives an empty set.
    static const std::set<std::string> files = [] {
        std::set<std::string> listed;
        std::ifstream in(assetsFolder() / kFileList);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) listed.insert(line);
        return listed;
    }();
    return files;
}

bool WebPage::openTab(const std::string& url) { return bc_page_open_tab(url.c_str()) != 0; }

void WebPage::fetchAssets(std::vector<std::string> files, Arrived arrived) {
    Request request{std::move(arrived), {}, {}};
    std::string names;
    std::error_code ec;
    for (const std::string& file : files) {
        if (!insideFolder(file)) {
            Log::error("asset '{}' is not a path inside the assets folder", safeText(file));
            // Kept aside, to be reported along with the download failures.
            request.failed.push_back(file);
        } else if (!fs::exists(assetsFolder() / file, ec)) {
            names += (names.empty() ? "" : "\n") + file;
        }
    }
    // Here the callback runs before fetchAssets returns.
    if (names.empty()) {
        request.arrived(request.failed);
        return;
    }
    const int id = nextRequest++;
    requests.emplace(id, std::move(request));
    bc_assets_fetch(id, names.c_str());
}

extern "C" {

// The pointer stays valid only while the request is in the map, so the script must fill it before
// calling bc_assets_arrived.
EMSCRIPTEN_KEEPALIVE char* bc_assets_failed_buffer(int request, int size) {
    auto it = requests.find(request);
    if (it == requests.end() || size <= 0) return nullptr;
    it->second.fetchFailures.resize(static_cast<std::size_t>(size));
    return it->second.fetchFailures.data();
}

EMSCRIPTEN_KEEPALIVE void bc_assets_arrived(int id) {
    auto it = requests.find(id);
    if (it == requests.end()) return;
    // Taken out of the map first, so the callback may start another fetch without disturbing this
    // request.
    Request request = std::move(it->second);
    requests.erase(it);
    std::string_view lines = request.fetchFailures;
    while (!lines.empty()) {
        const std::string_view line = lines.substr(0, lines.find('\n'));
        Log::error("asset {} could not be fetched", safeText(std::string(line)));
        // "art/a.png: HTTP 404" is logged whole but reported as "art/a.png".
        request.failed.emplace_back(line.substr(0, line.find(": ")));
        // Skips the line and its newline; min covers the last line, which has none.
        lines.remove_prefix(std::min(lines.size(), line.size() + 1));
    }
    request.arrived(request.failed);
}

}  // extern "C"
