// A browser's services: its language, a new tab for links, and the remote configuration fetched
// by the page's fetch (a browser's page has no thread to wait on).
#include "platform/remote/DesktopRemoteConfig.h"
#include "platform/services/DeviceLanguage.h"
#include "platform/services/DeviceServices.h"
#include "platform/services/Download.h"
#include "platform/services/Http.h"
#include "platform/services/UrlOpener.h"
#include "platform/services/WebPage.h"

#include <string_view>

namespace DeviceServices {

SystemLanguage language(const std::optional<std::string>& override) {
    // The browser's language stands where the desktop reads the locale.
    const std::string browser = WebPage::language();
    return DeviceLanguage::detect(override, [&browser](const char* name) -> const char* {
        return std::string_view(name) == "LANG" && !browser.empty() ? browser.c_str() : nullptr;
    });
}

std::unique_ptr<UrlOpener> urlOpener() {
    return std::make_unique<UrlOpener>(
        [](const std::string& url) { return WebPage::openTab(url); });
}

std::unique_ptr<RemoteConfig> remoteConfig(const std::string& source, Http& http) {
    return std::make_unique<DesktopRemoteConfig>(
        source,
        [&http](const std::string& url, std::function<void(DesktopRemoteConfig::Fetched)> done) {
            if (url.rfind("file://", 0) == 0) {
                done({{}, "a page cannot read file:// addresses", false});
                return;
            }
            http.get(url, [done = std::move(done)](const Download& d) {
                done({d.text(), d.error(), d.cancelled()});
            });
        });
}

}  // namespace DeviceServices
