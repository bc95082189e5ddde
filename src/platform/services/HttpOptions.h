#pragma once
// The HTTP client's defaults. Wherever the game says "the client's default applies", these hold.
#include <chrono>
#include <cstddef>

struct HttpOptions {
    static constexpr std::size_t kMaxBodyBytes = 4 * 1024 * 1024;

    std::chrono::milliseconds connectTimeout{5000};
    /// The whole request, redirects included.
    std::chrono::milliseconds totalTimeout{10000};
    long maxRedirects = 5;
    /// A longer body is an error, whatever Content-Length said.
    std::size_t maxBodyBytes = kMaxBodyBytes;
    /// file:// for the request itself (never for redirects); only for an address a setting names.
    bool allowFile = false;
};
