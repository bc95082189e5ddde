/*
 * Builds the desktop's versions of the device-dependent services. Language and links go straight
 * to their classes, while the remote configuration gets a fetch function that blocks its calling
 * thread in Http::fetch.
 */
#include "platform/services/DeviceServices.h"

#include "platform/remote/DesktopRemoteConfig.h"
#include "platform/services/DeviceLanguage.h"
#include "platform/services/Http.h"
#include "platform/services/UrlOpener.h"

namespace DeviceServices {

SystemLanguage language(const std::optional<std::string>& override) {
    return DeviceLanguage::detect(override);
}

std::unique_ptr<UrlOpener> urlOpener() { return std::make_unique<UrlOpener>(); }

std::unique_ptr<RemoteConfig> remoteConfig(const std::string& source, Http& http) {
    // file:// is allowed here only because a setting names the source.
    return std::make_unique<DesktopRemoteConfig>(source, [&http](const std::string& url) {
        HttpOptions o = http.defaults();
        o.allowFile = url.rfind("file://", 0) == 0;
        HttpResponse r = http.fetch(url, o);
        return DesktopRemoteConfig::Fetched{r.text(), r.error, r.cancelled};
    });
}

}  // namespace DeviceServices
