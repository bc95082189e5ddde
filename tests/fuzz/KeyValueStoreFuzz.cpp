// The key/value store file: whatever is on disk, the store opens, and what it then writes opens
// again, whole, with the same values.
#include "fuzz/FuzzInput.h"
#include "platform/services/KeyValueStore.h"

#include <cstdlib>

namespace {
bool anythingSetAside(const std::filesystem::path& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename().string().find("corrupt") != std::string::npos) return true;
    }
    return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto dir = fuzzFolder() / "store";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto file = dir / KeyValueStore::kFileName;
    writeFile(file, fuzzText(data, size));
    {
        KeyValueStore store(file);
        store.getInt("a");
        store.getFloat("a");
        store.getString("a");
        store.setInt("fuzz.int", 7);
        store.setString("fuzz.text", "text");
    }
    const bool before = anythingSetAside(dir);
    KeyValueStore again(file);
    if (anythingSetAside(dir) != before) std::abort();  // it could not read its own file
    if (again.getInt("fuzz.int") != 7 || again.getString("fuzz.text") != "text") std::abort();
    return 0;
}
