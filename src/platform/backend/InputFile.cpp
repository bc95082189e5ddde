/*
 * Runs the checks in order and returns the reason for the first that fails.
 */
#include "platform/backend/InputFile.h"

#include <fmt/format.h>

#include <fstream>

namespace fs = std::filesystem;

std::string InputFile::problem(const fs::path& file, std::uintmax_t maxBytes) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (ec || !fs::exists(status)) return "cannot read";
    if (fs::is_directory(status)) return "is a folder, not a file";
    if (!fs::is_regular_file(status)) return "is not a regular file";
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) return "cannot read";
    // A file of exactly maxBytes passes.
    if (size > maxBytes) {
        return fmt::format("is larger than {} MiB ({} bytes)", maxBytes / (1024 * 1024), size);
    }
    // Type and size don't show whether reading is permitted, so the file is opened as the last
    // test.
    if (!std::ifstream(file, std::ios::binary)) return "cannot read";
    return {};
}
