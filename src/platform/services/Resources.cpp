/*
 * Maps a path without extension to an existing file under one folder and reads that file whole.
 * Both readers go through resolve(), so its refusal of absolute paths and ".." covers them too. An
 * unresolved path or a file that cannot be opened comes back as nullopt, without a log line or an
 * exception of their own.
 */
#include "platform/services/Resources.h"

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

Resources::Resources(fs::path assetsDir) : dir_(std::move(assetsDir)) {}

const std::vector<std::string_view>& Resources::extensions(Kind kind) {
    static const std::vector<std::string_view> text{".txt", ".xml", ".json"};
    static const std::vector<std::string_view> audio{".wav", ".ogg", ".flac"};
    static const std::vector<std::string_view> image{".png"};
    static const std::vector<std::string_view> any{".txt", ".xml",  ".json", ".wav",
                                                   ".ogg", ".flac", ".png"};
    switch (kind) {
        case Kind::Text:
            return text;
        case Kind::Audio:
            return audio;
        case Kind::Image:
            return image;
        case Kind::Any:
            break;
    }
    return any;
}

std::optional<fs::path> Resources::resolve(std::string_view path, Kind kind) const {
    fs::path rel(path);
    if (path.empty() || rel.is_absolute()) return std::nullopt;
    // Compares whole path components: "a/../b" is refused, while a name such as "a..b" passes.
    for (const auto& part : rel) {
        if (part == "..") return std::nullopt;
    }
    for (std::string_view ext : extensions(kind)) {
        // Appending to the string keeps dots in the name: "level.1" is tried as "level.1.txt",
        // where replace_extension would give "level.txt".
        fs::path candidate = dir_ / (rel.string() + std::string(ext));
        std::error_code ec;
        // With the error_code overload, a failed status query counts as no match instead of
        // throwing.
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::readText(std::string_view path) const {
    auto file = resolve(path, Kind::Text);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::optional<std::vector<std::uint8_t>> Resources::readBytes(std::string_view path,
                                                              Kind kind) const {
    auto file = resolve(path, kind);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}
