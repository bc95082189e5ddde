#pragma once
// Shared by the harnesses: the input as text, and a scratch folder for parsers that read files.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

inline std::string_view fuzzText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// One folder per process, removed at exit; /dev/shm when there is one, so runs stay off disk.
inline const std::filesystem::path& fuzzFolder() {
    static const std::filesystem::path dir = [] {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::string pattern = (base / "bc-fuzz-XXXXXX").string();
        std::filesystem::path made = ::mkdtemp(pattern.data());
        static const std::filesystem::path keep = made;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(keep, ignored);
        });
        return made;
    }();
    return dir;
}

inline void writeFile(const std::filesystem::path& file, std::string_view contents) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << contents;
}
