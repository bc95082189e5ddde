#pragma once
// Resources addressed by path without extension ("Game/multilanguage-text") under the installed
// assets folder. Each kind has its known extensions, tried in order; a path that leaves the
// folder (absolute, or with "..") is never found. Any thread; the folder is read-only.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Resources {
public:
    enum class Kind { Text, Audio, Image, Any };

    explicit Resources(std::filesystem::path assetsDir);

    /// The file for a resource path, or nullopt when none of the kind's extensions exists.
    std::optional<std::filesystem::path> resolve(std::string_view path,
                                                 Kind kind = Kind::Any) const;
    bool exists(std::string_view path, Kind kind = Kind::Any) const {
        return resolve(path, kind).has_value();
    }
    std::optional<std::string> readText(std::string_view path) const;
    std::optional<std::vector<std::uint8_t>> readBytes(std::string_view path,
                                                       Kind kind = Kind::Any) const;

    const std::filesystem::path& folder() const { return dir_; }
    /// Known extensions of a kind, in the order they are tried (Any: text, audio, image).
    static const std::vector<std::string_view>& extensions(Kind kind);

private:
    std::filesystem::path dir_;
};
