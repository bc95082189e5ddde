#pragma once
// The scene tree as JSON: {"objects": [...]}, every live object of the persistent and the
// active scene in tree order, each with its path, name, tag, active (in hierarchy), activeSelf,
// world position, world rotation about z (degrees), world scale and component type names;
// components that describe themselves add their fields under "state", keyed by type name.
#include <nlohmann/json_fwd.hpp>

#include <filesystem>

class Engine;

class SceneDump {
public:
    static nlohmann::json toJson(Engine& engine);
    /// Writes the dump (pretty-printed); false when the file cannot be written.
    static bool write(Engine& engine, const std::filesystem::path& path);
};
