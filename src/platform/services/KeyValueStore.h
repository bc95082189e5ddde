#pragma once
// The persisted key/value store: ints, floats and strings under string keys, kept as one JSON
// file. Every set and delete writes the file at once (atomically, see AtomicFile); the platform
// saves again when the app goes to the background. A file that cannot be parsed is logged,
// moved aside as <file>.corrupt (then <file>.corrupt.2, .3, ...: every copy is kept) and the
// store starts empty; so is one that is not a regular file or is larger than kMaxFileBytes; a
// <file>.tmp left by an interrupted write is removed on opening. Keys and strings must be UTF-8:
// other bytes are refused with a log line. Main thread only.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

class KeyValueStore {
public:
    static constexpr const char* kFileName = "prefs.json";
    /// A handful of settings; a file past this size is not one of ours.
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

    /// Loads `file` if it exists. The folder must exist when the first write happens.
    explicit KeyValueStore(std::filesystem::path file);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool has(std::string_view key) const;
    /// The stored value, or `fallback` when the key is absent or holds another type (a whole
    /// number outside int's range counts as another type).
    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;

    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);
    void deleteAll();

    /// Writes the file if anything changed since the last successful write. Returns false when
    /// the write failed (logged); the values stay in memory and the next save retries.
    bool save();

    const std::filesystem::path& file() const { return file_; }

private:
    struct Data;
    void changed();

    std::filesystem::path file_;
    std::unique_ptr<Data> data_;
    bool dirty_ = false;
};
