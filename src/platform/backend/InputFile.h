#pragma once
// Checks a file named on the command line before it is read whole: only a regular file of at
// most a given size is read, so a folder, a device or a huge file is refused with a reason.
#include <cstdint>
#include <filesystem>
#include <string>

class InputFile {
public:
    /// Empty when `file` can be read; otherwise why not, e.g. "cannot read", "is a folder",
    /// "is larger than 64 MiB".
    static std::string problem(const std::filesystem::path& file, std::uintmax_t maxBytes);
};
