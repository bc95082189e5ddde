#pragma once
// Any JSON resource of the common shape {version, name, elements: [T...]}. A missing or
// unreadable resource is logged and reads as an empty frame.
#include "localisation/JsonFrames.h"
#include "platform/core/Log.h"
#include "platform/services/Platform.h"
#include "platform/services/Resources.h"

#include <string>

template <class T>
class GameJSON {
public:
    /// `path` without extension, or ending in ".json".
    explicit GameJSON(std::string path) {
        if (path.ends_with(".json")) path.resize(path.size() - 5);
        dataText = Platform::current().resources().readText(path).value_or(std::string());
        try {
            json = nlohmann::json::parse(dataText).template get<GeneralJsonFrame<T>>();
        } catch (const nlohmann::json::exception& e) {
            Log::error("JSON resource '{}' unreadable: {}", path, e.what());
        }
    }

    void print() const { Log::debug("{}", dataText); }
    const std::string& getName() const { return json.name; }
    const std::string& getVersion() const { return json.version; }
    const std::vector<T>& getElements() const { return json.elements; }
    const T& getElement(std::size_t index) const { return json.elements.at(index); }

    std::string dataText;
    GeneralJsonFrame<T> json;
};
