/*
 * Turns extensionless asset paths into the names of files the site has and passes them to the page
 * to fetch.
 */
#include "platform/services/AssetFetch.h"
#include "platform/services/WebPage.h"

void AssetFetch::resources(const std::vector<std::string>& paths, Resources::Kind kind, Done done) {
    const std::set<std::string>& site = WebPage::siteFiles();
    std::vector<std::string> files;
    for (const std::string& path : paths) {
        for (std::string_view extension : Resources::extensions(kind)) {
            std::string file = path + std::string(extension);
            if (site.contains(file)) {
                files.push_back(std::move(file));
                // Extension order decides: the first match wins, so a path adds at most one file.
                break;
            }
        }
    }
    WebPage::fetchAssets(std::move(files),
                         [done = std::move(done)](const std::vector<std::string>&) { done(); });
}
