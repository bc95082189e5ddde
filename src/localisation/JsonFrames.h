#pragma once
// The shapes of the string and voice tables and of the generic GameJSON resource. Member names
// are the files' own (case-sensitive, "laguages" included); members not listed are ignored and
// missing ones read as empty.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

struct GroupStringsJsonArray {
    std::string nameID;
    std::vector<std::string> strings;
};

struct LanguageStringJsonFrame {
    std::string language;
    std::vector<GroupStringsJsonArray> stringsGroups;
};

struct MultilanguagesStringJsonFrame {
    std::string name;
    std::vector<LanguageStringJsonFrame> laguages;
};

struct GroupSoundsJsonArray {
    std::string nameID;
    std::vector<std::string> paths;
};

struct MultilanguageSoundJsonFrame {
    std::string name;
    std::vector<GroupSoundsJsonArray> groupSounds;
};

template <class T>
struct GeneralJsonFrame {
    std::string version;
    std::string name;
    std::vector<T> elements;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(GroupStringsJsonArray, nameID, strings)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LanguageStringJsonFrame, language, stringsGroups)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(MultilanguagesStringJsonFrame, name, laguages)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(GroupSoundsJsonArray, nameID, paths)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(MultilanguageSoundJsonFrame, name, groupSounds)

template <class T>
void from_json(const nlohmann::json& j, GeneralJsonFrame<T>& frame) {
    frame.version = j.value("version", std::string());
    frame.name = j.value("name", std::string());
    frame.elements = j.value("elements", std::vector<T>());
}
