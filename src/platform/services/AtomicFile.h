#pragma once
// Replaces a file's contents so that a crash at any point leaves either the old or the new
// contents under the name, never a mix: write <file>.tmp, fsync it, rename it over the file,
// make the rename durable (fsync the folder; in a browser, write the file through to its
// IndexedDB copy, AtomicFileWeb.cpp).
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
    /// Removes the temporary files that writes into `folder` left when they were cut short (the
    /// process killed mid-write). Only at start, before anything writes there; logs each one.
    static void removeUnfinished(const std::filesystem::path& folder);

private:
    /// After the rename: the platform's step that makes it survive a crash or a closed page.
    static void makeDurable(const std::filesystem::path& file);
};
