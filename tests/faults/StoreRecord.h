#pragma once
// The record the store writer keeps: "<n>:" and a payload whose length and letters depend on n,
// so a torn or mixed file shows as a record that does not match its own counter.
#include <optional>
#include <string>
#include <string_view>

namespace StoreRecord {
inline constexpr const char* kKey = "record";

inline std::string make(long n) {
    std::string s = std::to_string(n) + ":";
    s.append(static_cast<std::size_t>(500 + (n * 7919) % 20000), static_cast<char>('a' + n % 26));
    return s;
}

/// The counter of a well-formed record, nullopt for anything else.
inline std::optional<long> counter(std::string_view record) {
    const auto colon = record.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    long n = 0;
    for (char c : record.substr(0, colon)) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (make(n) != record) return std::nullopt;
    return n;
}
}  // namespace StoreRecord
