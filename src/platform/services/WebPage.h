#pragma once
// What an engine page's boot script (cmake/web/engine.js) set up before main, and the files it
// fetches later. The assets folder starts with only what the engine reads at start
// (settings.json): everything else is fetched as it is needed, so the page draws its first frame
// before the rest has arrived. Browser builds only; main thread.
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class WebPage {
public:
    /// The page's copy of the data folder, read back from IndexedDB before main.
    static std::filesystem::path dataFolder();
    /// Where the fetched assets go, as the engine reads them.
    static std::filesystem::path assetsFolder();

    /// Called once every file asked for has arrived or failed, with the ones that failed.
    using Arrived = std::function<void(const std::vector<std::string>& failed)>;
    /// Fetches the files (paths under the assets folder, "art/demo/tree.png") that are not there
    /// yet, all at once, from the page's own "assets/" address. `arrived` runs between frames
    /// (at once when nothing was missing); each failure is logged. A path that leaves the folder
    /// (absolute, or with "..") fails without a fetch.
    static void fetchAssets(std::vector<std::string> files, Arrived arrived);

    /// The list of the site's assets, fetched at boot with settings.json.
    static constexpr const char* kFileList = "files.txt";
    /// Every file the site's assets folder has, as paths under it ("art/hub/background.png"),
    /// from its list; empty when the page fetched none.
    static const std::set<std::string>& siteFiles();

    /// The page address's query ("?lang=es_ES&skip-intro"), decoded, in order: a key without a
    /// value has an empty one.
    static std::vector<std::pair<std::string, std::string>> query();

    /// The page's language (navigator.language, "es-ES"); empty when the browser gives none.
    static std::string language();
    /// Opens the address in a new tab; false when the browser refused (a blocked pop-up).
    static bool openTab(const std::string& url);
};
