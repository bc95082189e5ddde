#pragma once
// The services that differ between the desktop (DeviceServices.cpp) and a browser
// (DeviceServicesWeb.cpp); Platform::deviceParts builds the rest alike.
#include "platform/services/SystemLanguage.h"

#include <memory>
#include <optional>
#include <string>

class Http;
class RemoteConfig;
class UrlOpener;

namespace DeviceServices {

/// The --lang value, else the device's own language.
SystemLanguage language(const std::optional<std::string>& override);
std::unique_ptr<UrlOpener> urlOpener();
/// The remote configuration read from `source` (a setting) with `http`, which outlives it.
std::unique_ptr<RemoteConfig> remoteConfig(const std::string& source, Http& http);

}  // namespace DeviceServices
