#pragma once
// Parses JSON text. A malformed text throws JsonParseError, which tells where (the key path
// being read, line and column) and what went wrong, but never quotes the text: settings hold
// ids that must not reach a log, and a line of a broken file can be any length.
#include <nlohmann/json_fwd.hpp>

#include <stdexcept>
#include <string>
#include <string_view>

class JsonParseError : public std::runtime_error {
public:
    JsonParseError(std::string key, const std::string& problem)
        : std::runtime_error(problem), key_(std::move(key)) {}
    /// The value being read, as dotted keys with array indices ("bones[2].x"); empty at the top
    /// level. Raw text from the file: pass it through safeText before printing it.
    const std::string& key() const { return key_; }

private:
    std::string key_;
};

/// Also refuses numbers too large for a double (nlohmann reports those as a separate error).
nlohmann::json parseJson(std::string_view text);
