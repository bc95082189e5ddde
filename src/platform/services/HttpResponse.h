#pragma once
// The outcome of one HTTP request. `status` is the final response's code (0 when no response
// arrived, and for file://). Any failure, a status outside 200-299 included, sets `error`.
#include <cstdint>
#include <string>
#include <vector>

struct HttpResponse {
    long status = 0;
    std::string error;
    std::vector<std::uint8_t> body;
    /// The client shut down first (the app is closing): a failure, but no fault to report.
    bool cancelled = false;

    bool ok() const { return error.empty(); }
    std::string text() const { return std::string(body.begin(), body.end()); }
};
