/*
 * Maps a locale string or a plain language name to a SystemLanguage, and a SystemLanguage back to
 * its name. detect() picks the string, from the override or else the environment, and fromLocale()
 * interprets it; both directions share one table. Whatever is not recognised becomes Unknown.
 */
#include "platform/services/DeviceLanguage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

namespace {

struct Entry {
    std::string_view code;  // ISO 639-1
    std::string_view name;
    SystemLanguage language;
};

using L = SystemLanguage;
// An empty code or name marks an entry that takes no part in that lookup, so both searches skip
// empty fields. The two Chinese variants are found here by name only, while the entries at the end
// add codes without a second name. The array size must grow with the list.
constexpr std::array<Entry, 46> kTable{{
    {"af", "Afrikaans", L::Afrikaans},
    {"ar", "Arabic", L::Arabic},
    {"eu", "Basque", L::Basque},
    {"be", "Belarusian", L::Belarusian},
    {"bg", "Bulgarian", L::Bulgarian},
    {"ca", "Catalan", L::Catalan},
    {"zh", "Chinese", L::Chinese},
    {"cs", "Czech", L::Czech},
    {"da", "Danish", L::Danish},
    {"nl", "Dutch", L::Dutch},
    {"en", "English", L::English},
    {"et", "Estonian", L::Estonian},
    {"fo", "Faroese", L::Faroese},
    {"fi", "Finnish", L::Finnish},
    {"fr", "French", L::French},
    {"de", "German", L::German},
    {"el", "Greek", L::Greek},
    {"he", "Hebrew", L::Hebrew},
    {"hu", "Hungarian", L::Hungarian},
    {"is", "Icelandic", L::Icelandic},
    {"id", "Indonesian", L::Indonesian},
    {"it", "Italian", L::Italian},
    {"ja", "Japanese", L::Japanese},
    {"ko", "Korean", L::Korean},
    {"lv", "Latvian", L::Latvian},
    {"lt", "Lithuanian", L::Lithuanian},
    {"no", "Norwegian", L::Norwegian},
    {"pl", "Polish", L::Polish},
    {"pt", "Portuguese", L::Portuguese},
    {"ro", "Romanian", L::Romanian},
    {"ru", "Russian", L::Russian},
    {"sh", "SerboCroatian", L::SerboCroatian},
    {"sk", "Slovak", L::Slovak},
    {"sl", "Slovenian", L::Slovenian},
    {"es", "Spanish", L::Spanish},
    {"sv", "Swedish", L::Swedish},
    {"th", "Thai", L::Thai},
    {"tr", "Turkish", L::Turkish},
    {"uk", "Ukrainian", L::Ukrainian},
    {"vi", "Vietnamese", L::Vietnamese},
    {"", "ChineseSimplified", L::ChineseSimplified},
    {"", "ChineseTraditional", L::ChineseTraditional},
    // Codes that share an identifier with another language.
    {"nb", "", L::Norwegian},
    {"nn", "", L::Norwegian},
    {"sr", "", L::SerboCroatian},
    {"hr", "", L::SerboCroatian},
}};

std::string lower(std::string_view s) {
    std::string out(s);
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char may hold.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool equalNoCase(std::string_view a, std::string_view b) { return lower(a) == lower(b); }

const char* fromProcess(const char* name) { return std::getenv(name); }

}  // namespace

// Full names are tried first, on the whole string, so "german" gives German before any splitting.
// Otherwise "pt_BR.UTF-8" is cut to "pt_br", then split into code "pt" and territory "br", and the
// code gives Portuguese.
SystemLanguage DeviceLanguage::fromLocale(std::string_view locale) {
    for (const Entry& e : kTable) {
        if (!e.name.empty() && equalNoCase(locale, e.name)) return e.language;
    }
    // language[_territory][.codeset][@modifier]
    std::string text = lower(locale.substr(0, locale.find_first_of(".@")));
    std::string code = text.substr(0, text.find_first_of("_-"));
    // Without a separator the code is the whole text and the territory stays empty; the check
    // keeps substr() from starting past the end.
    std::string territory =
        code.size() < text.size() ? text.substr(code.size() + 1) : std::string();
    // Chinese is the one language where the territory or script matters: "zh_TW" gives
    // ChineseTraditional, and a bare "zh" gives Chinese. It must come before the table search,
    // whose "zh" entry ignores the territory.
    if (code == "zh") {
        if (territory == "cn" || territory == "sg" || territory == "hans")
            return L::ChineseSimplified;
        if (territory == "tw" || territory == "hk" || territory == "mo" || territory == "hant")
            return L::ChineseTraditional;
        return L::Chinese;
    }
    if (code == "bs") return L::SerboCroatian;
    for (const Entry& e : kTable) {
        if (!e.code.empty() && code == e.code) return e.language;
    }
    return L::Unknown;
}

SystemLanguage DeviceLanguage::detect(const std::optional<std::string>& override, Env env) {
    // The override goes through the same parser, so it may be a name or a locale; one that is not
    // recognised gives Unknown without consulting the environment.
    if (override && !override->empty()) return fromLocale(*override);
    if (!env) env = fromProcess;
    // The order is the precedence: the first variable that is set and not empty decides, even when
    // its value maps to Unknown.
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = env(var);
        if (!value || !*value) continue;
        std::string_view v(value);
        // LANGUAGE is a priority list ("es:en"); its first entry is the choice.
        return fromLocale(v.substr(0, v.find(':')));
    }
    return L::Unknown;
}

std::string_view DeviceLanguage::name(SystemLanguage language) {
    for (const Entry& e : kTable) {
        // Entries without a name are skipped, so Norwegian is reported from its "no" entry and not
        // from "nb" or "nn".
        if (e.language == language && !e.name.empty()) return e.name;
    }
    return "Unknown";
}
