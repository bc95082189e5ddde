/*
 * Walks the engine's objects once and builds a JSON entry for each that is not being destroyed,
 * then writes the result as indented text. Components supply their own state through describe(),
 * so this code needs no knowledge of particular types.
 */
#include "platform/backend/SceneDump.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

#include <nlohmann/json.hpp>

#include <fstream>

nlohmann::json SceneDump::toJson(Engine& engine) {
    nlohmann::json objects = nlohmann::json::array();
    engine.visitObjects([&](Object& o) {
        if (o.isDestroying()) return false;
        const Transform& t = o.transform();
        const Vec3 p = t.position(), s = t.lossyScale();
        nlohmann::json entry = {
            {"path", o.path()},
            {"name", o.name()},
            {"tag", o.tag()},
            {"active", o.activeInHierarchy()},
            {"activeSelf", o.activeSelf()},
            {"position", {p.x, p.y, p.z}},
            {"rotationZ", t.eulerAngles().z},
            {"scale", {s.x, s.y, s.z}},
        };
        nlohmann::json components = nlohmann::json::array();
        nlohmann::json state = nlohmann::json::object();
        for (std::size_t i = 0; i < o.componentCount(); ++i) {
            const Component* c = o.component(i);
            // A component on its way out is left out of both the type list and the state.
            if (c->isDestroying()) continue;
            const std::string type = c->typeName();
            components.push_back(type);
            nlohmann::json fields = nlohmann::json::object();
            c->describe(fields);
            // A component that describes nothing gets no key, and the object gets no "state"
            // unless some component does.
            if (fields.empty()) continue;
            std::string key = type;
            // Keys must differ or a later component would overwrite an earlier one: three of type
            // T that describe themselves become "T", "T (2)" and "T (3)". The numbers count only
            // those with state, not positions in the component list.
            for (int n = 2; state.contains(key); ++n) key = type + " (" + std::to_string(n) + ")";
            state[key] = std::move(fields);
        }
        entry["components"] = std::move(components);
        if (!state.empty()) entry["state"] = std::move(state);
        objects.push_back(std::move(entry));
        return true;
    });
    return {{"objects", std::move(objects)}};
}

bool SceneDump::write(Engine& engine, const std::filesystem::path& path) {
    // Opened before the tree is walked, so a path that cannot be opened fails without building the
    // dump.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << toJson(engine).dump(2) << '\n';
    // Flushing here brings out write errors, such as a full disk, while they can still be
    // returned.
    return bool(out.flush());
}
