// In a browser the data folder is the page's memory file system, mounted over IndexedDB by the
// page's boot script (cmake/web/boot.js). A finished write goes through to IndexedDB at once, in
// a transaction started before this returns, so a reload right after a save keeps it.
#include "platform/services/AtomicFile.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, bc_storage_persist, (const char* path), {
    if (Module.bcStorage) Module.bcStorage.persist(UTF8ToString(path));
});
// clang-format on

void AtomicFile::makeDurable(const std::filesystem::path& file) {
    bc_storage_persist(file.c_str());
}
