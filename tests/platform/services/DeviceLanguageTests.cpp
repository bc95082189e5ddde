/*
 * Checks how a locale name becomes a language and which setting supplies that name. The detection
 * tests pass in a replacement for the environment lookup, so the result does not depend on the
 * machine running them.
 */
#include "platform/services/DeviceLanguage.h"

#include <gtest/gtest.h>

#include <map>

TEST(DeviceLanguage, LocaleNamesMapToTheEngineIdentifiers) {
    struct Case {
        const char* locale;
        SystemLanguage expected;
    };
    // Encoding and modifier suffixes, letter case and a plain English language name must not
    // matter. The region does for Chinese: CN and TW select the simplified and traditional
    // variants, while a bare zh stays general.
    const Case cases[] = {
        {"en_US.UTF-8", SystemLanguage::English},
        {"es_ES.UTF-8", SystemLanguage::Spanish},
        {"es", SystemLanguage::Spanish},
        {"pt_BR", SystemLanguage::Portuguese},
        {"de_DE@euro", SystemLanguage::German},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_TW", SystemLanguage::ChineseTraditional},
        {"zh", SystemLanguage::Chinese},
        {"nb_NO", SystemLanguage::Norwegian},
        {"sr_RS", SystemLanguage::SerboCroatian},
        {"Spanish", SystemLanguage::Spanish},
        {"PT-br", SystemLanguage::Portuguese},
        {"C", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"xx_YY", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeviceLanguage::fromLocale(c.locale), c.expected) << c.locale;
    // Pins the numeric values, so adding or reordering enumerators in a way that shifts them fails
    // here.
    EXPECT_EQ(static_cast<int>(SystemLanguage::English), 10);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Portuguese), 28);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Spanish), 34);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Unknown), 42);
}

TEST(DeviceLanguage, OverrideThenLanguageLcAllLcMessagesLang) {
    // Builds a lookup that behaves like getenv and returns null for a missing name. The inner
    // lambda owns its copy of the map, so the returned pointers stay valid as long as the lookup
    // itself.
    auto env = [](std::map<std::string, std::string> vars) {
        return [vars](const char* name) -> const char* {
            auto it = vars.find(name);
            return it == vars.end() ? nullptr : it->second.c_str();
        };
    };
    // Each variable names a different language, so the result tells which one was used. LANGUAGE
    // holds a list, whose first entry, es, counts.
    const std::map<std::string, std::string> all = {{"LANGUAGE", "es:en"},
                                                    {"LC_ALL", "pt_BR.UTF-8"},
                                                    {"LC_MESSAGES", "de_DE"},
                                                    {"LANG", "fr_FR"}};
    EXPECT_EQ(DeviceLanguage::detect("it", env(all)), SystemLanguage::Italian);
    EXPECT_EQ(DeviceLanguage::detect(std::nullopt, env(all)), SystemLanguage::Spanish);
    // A LANGUAGE that is set but empty counts as missing, so LC_ALL decides, ahead of LANG.
    EXPECT_EQ(DeviceLanguage::detect(std::nullopt,
                                     env({{"LANGUAGE", ""}, {"LC_ALL", "pt_BR"}, {"LANG", "fr"}})),
              SystemLanguage::Portuguese);
    EXPECT_EQ(DeviceLanguage::detect(std::nullopt, env({{"LC_MESSAGES", "de_DE"}, {"LANG", "fr"}})),
              SystemLanguage::German);
    EXPECT_EQ(DeviceLanguage::detect(std::nullopt, env({{"LANG", "fr_FR"}})),
              SystemLanguage::French);
    // With no override and no variables there is nothing to go by, and the answer is Unknown
    // rather than a default language.
    EXPECT_EQ(DeviceLanguage::detect(std::nullopt, env({})), SystemLanguage::Unknown);
}
