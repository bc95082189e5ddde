#include "platform/services/KeyValueStore.h"

#include "platform/core/Log.h"
#include "platform/services/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

struct KeyValueStore::Data {
    nlohmann::json values = nlohmann::json::object();
};

namespace {
bool validStore(const nlohmann::json& doc) {
    if (!doc.is_object()) return false;
    for (auto& v : doc) {
        if (!v.is_number() && !v.is_string()) return false;
    }
    return true;
}
}  // namespace

KeyValueStore::KeyValueStore(fs::path file)
    : file_(std::move(file)), data_(std::make_unique<Data>()) {
    std::error_code ec;
    if (!fs::exists(file_, ec)) return;
    std::ifstream in(file_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (in && validStore(doc)) {
        data_->values = std::move(doc);
        return;
    }
    fs::path aside = file_.string() + ".corrupt";
    fs::rename(file_, aside, ec);
    Log::error("key/value store {} is corrupt; moved aside as {}{}, starting empty", file_.string(),
               aside.string(), ec ? " (move failed: " + ec.message() + ")" : std::string());
}

KeyValueStore::~KeyValueStore() { save(); }

bool KeyValueStore::has(std::string_view key) const { return data_->values.contains(key); }

int KeyValueStore::getInt(std::string_view key, int fallback) const {
    auto it = data_->values.find(key);
    return it != data_->values.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

float KeyValueStore::getFloat(std::string_view key, float fallback) const {
    auto it = data_->values.find(key);
    return it != data_->values.end() && it->is_number_float() ? it->get<float>() : fallback;
}

std::string KeyValueStore::getString(std::string_view key, std::string_view fallback) const {
    auto it = data_->values.find(key);
    return it != data_->values.end() && it->is_string() ? it->get<std::string>()
                                                        : std::string(fallback);
}

void KeyValueStore::setInt(std::string_view key, int value) {
    data_->values[std::string(key)] = value;
    changed();
}

void KeyValueStore::setFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        // JSON has no NaN or infinity; writing one would corrupt the file.
        Log::warn("key/value store: ignored non-finite float for '{}'", key);
        return;
    }
    // Stored as a JSON float even when whole, so the type survives a reload.
    data_->values[std::string(key)] = static_cast<double>(value);
    changed();
}

void KeyValueStore::setString(std::string_view key, std::string_view value) {
    data_->values[std::string(key)] = std::string(value);
    changed();
}

void KeyValueStore::deleteKey(std::string_view key) {
    auto it = data_->values.find(key);
    if (it == data_->values.end()) return;
    data_->values.erase(it);
    changed();
}

void KeyValueStore::deleteAll() {
    data_->values = nlohmann::json::object();
    changed();
}

void KeyValueStore::changed() {
    dirty_ = true;
    save();
}

bool KeyValueStore::save() {
    if (!dirty_) return true;
    if (!AtomicFile::write(file_, data_->values.dump(2) + "\n")) return false;
    dirty_ = false;
    return true;
}
