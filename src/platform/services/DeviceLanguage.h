#pragma once
// Finds the device language: the --lang value, else the first set of LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG (POSIX order), read as a locale name ("es_ES.UTF-8", "pt_BR", "zh_TW")
// or an English language name ("Spanish").
#include "platform/services/SystemLanguage.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class DeviceLanguage {
public:
    /// Reads an environment variable; nullptr when unset. Injected by tests.
    using Env = std::function<const char*(const char*)>;

    static SystemLanguage detect(const std::optional<std::string>& override = std::nullopt,
                                 Env env = {});
    /// Unknown for "C", "POSIX", empty text and languages without an identifier.
    static SystemLanguage fromLocale(std::string_view locale);
    static std::string_view name(SystemLanguage language);
};
