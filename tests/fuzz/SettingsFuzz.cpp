// The settings file, as the base file and as a --settings override over the shipped one.
#include "fuzz/FuzzInput.h"
#include "platform/services/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& dir = fuzzFolder();
    const auto base = dir / "base";
    std::filesystem::create_directories(base);
    writeFile(base / Settings::kFileName, fuzzText(data, size));
    try {
        Settings::load(base);
    } catch (const SettingsError&) {
    }
    const auto override = dir / "override.json";
    writeFile(override, fuzzText(data, size));
    try {
        Settings::load(BC_FUZZ_ASSETS, override);
    } catch (const SettingsError&) {
    }
    return 0;
}
