#pragma once
// Replaces a file's contents so that a crash at any point leaves either the old or the new
// contents under the name, never a mix: write <file>.tmp, fsync it, rename it over the file,
// fsync the folder.
#include <filesystem>
#include <functional>
#include <string_view>

class AtomicFile {
public:
    /// Returns false (and logs why) when any step fails; the old file is then untouched.
    /// `beforeRename` runs after the temporary file is durable and before the rename; a test
    /// throws from it to stand for a crash at the worst moment.
    static bool write(const std::filesystem::path& file, std::string_view contents,
                      const std::function<void()>& beforeRename = {});
    static std::filesystem::path tempPath(const std::filesystem::path& file);
    /// Removes the temporary files that writes cut short (a kill, a power cut) left in `folder`,
    /// whoever wrote them, with a log line each. For the start, before anything writes there.
    static void removeUnfinished(const std::filesystem::path& folder);
};
