#include "platform/services/KeyValueStore.h"

#include "platform/core/Log.h"
#include "platform/core/SafeText.h"
#include "platform/services/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>

namespace fs = std::filesystem;

// Defined here so that the header does not need the JSON library.
struct KeyValueStore::Data {
    nlohmann::json values = nlohmann::json::object();
};

namespace {
// One boolean, null, array or nested object makes the whole file count as corrupt, since no getter
// could return it.
bool validStore(const nlohmann::json& doc) {
    if (!doc.is_object()) return false;
    for (auto& v : doc) {
        if (!v.is_number() && !v.is_string()) return false;
    }
    return true;
}

// The first copy keeps the plain name; later ones are numbered, so none is lost.
fs::path freeCorruptName(const fs::path& file) {
    fs::path name = file.string() + ".corrupt";
    std::error_code ec;
    // With .corrupt and .corrupt.2 present, the result is .corrupt.3. If the existence check
    // itself fails, it returns false and the loop ends.
    for (int n = 2; fs::exists(name, ec); ++n)
        name = file.string() + ".corrupt." + std::to_string(n);
    return name;
}

// Only a regular file is opened (a FIFO would block the start, a device never ends) and no more
// than the cap is read, even from a file that grows while it is read.
std::optional<std::string> readCapped(const fs::path& file, const fs::file_status& status,
                                      std::string& problem) {
    if (!fs::is_regular_file(status)) {
        problem = "not a regular file";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text(KeyValueStore::kMaxFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad() || (!in && !in.eof())) {
        problem = "cannot be read";
        return std::nullopt;
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > KeyValueStore::kMaxFileBytes) {
        problem = "larger than 1 MiB";
        return std::nullopt;
    }
    return text;
}

// JSON text must be UTF-8: anything else would make every later save throw.
bool storable(std::string_view key, std::string_view value = {}) {
    if (isUtf8(key) && isUtf8(value)) return true;
    Log::error("key/value store: refused to store '{}': {} is not UTF-8 text", safeText(key),
               isUtf8(key) ? "the value" : "the key");
    return false;
}
}  // namespace

KeyValueStore::KeyValueStore(fs::path file)
    : file_(std::move(file)), data_(std::make_unique<Data>()) {
    std::error_code ec;
    // Left by a write that was cut short; the file itself still holds the last complete save.
    if (fs::remove(AtomicFile::tempPath(file_), ec))
        Log::warn("key/value store: removed the unfinished write {}",
                  AtomicFile::tempPath(file_).string());
    const fs::file_status status = fs::status(file_, ec);
    if (!fs::exists(status)) return;
    std::string problem;
    if (const std::optional<std::string> text = readCapped(file_, status, problem)) {
        nlohmann::json doc = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
        if (validStore(doc)) {
            data_->values = std::move(doc);
            return;
        }
        problem = "not a JSON object of numbers and strings";
    }
    const fs::path aside = freeCorruptName(file_);
    fs::rename(file_, aside, ec);
    Log::error("key/value store {} is corrupt ({}); moved aside as {}{}, starting empty",
               file_.string(), problem, aside.string(),
               ec ? " (move failed: " + ec.message() + ")" : std::string());
}

// Retries a change whose earlier write failed; otherwise it does nothing.
KeyValueStore::~KeyValueStore() { save(); }

bool KeyValueStore::has(std::string_view key) const { return data_->values.contains(key); }

int KeyValueStore::getInt(std::string_view key, int fallback) const {
    auto it = data_->values.find(key);
    if (it == data_->values.end() || !it->is_number_integer()) return fallback;
    // Read wide first: a narrowing get<int>() would wrap a large number into a wrong value.
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        return value <= std::uint64_t(std::numeric_limits<int>::max()) ? int(value) : fallback;
    }
    const auto value = it->get<std::int64_t>();
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()
               ? int(value)
               : fallback;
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
    if (!storable(key)) return;
    // Replaces any earlier value under this key, even one of another type.
    data_->values[std::string(key)] = value;
    changed();
}

void KeyValueStore::setFloat(std::string_view key, float value) {
    if (!storable(key)) return;
    if (!std::isfinite(value)) {
        // JSON has no NaN or infinity; writing one would corrupt the file.
        Log::warn("key/value store: ignored non-finite float for '{}'", safeText(key));
        return;
    }
    // Stored as a JSON float even when whole, so the type survives a reload.
    data_->values[std::string(key)] = static_cast<double>(value);
    changed();
}

void KeyValueStore::setString(std::string_view key, std::string_view value) {
    if (!storable(key, value)) return;
    data_->values[std::string(key)] = std::string(value);
    changed();
}

void KeyValueStore::deleteKey(std::string_view key) {
    auto it = data_->values.find(key);
    // Deleting an absent key changes nothing, so it causes no write.
    if (it == data_->values.end()) return;
    data_->values.erase(it);
    changed();
}

void KeyValueStore::deleteAll() {
    data_->values = nlohmann::json::object();
    changed();
}

void KeyValueStore::changed() {
    // Marked before saving, so a failed write leaves the change pending for the next save().
    dirty_ = true;
    save();
}

bool KeyValueStore::save() {
    if (!dirty_) return true;
    if (!AtomicFile::write(file_, data_->values.dump(2) + "\n")) return false;
    // Reached only after a successful write; clearing the mark earlier would make later calls skip
    // the retry.
    dirty_ = false;
    return true;
}
