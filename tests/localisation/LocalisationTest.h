#pragma once
// A game engine whose device language, stored values and (optionally) text tables the test
// chooses before the engine starts. Tables written with writeAsset() go to an assets folder of
// the test's own, used instead of the shipped one.
#include "support/GameTest.h"

#include "platform/services/KeyValueStore.h"
#include "platform/services/Resources.h"

#include <fstream>
#include <map>
#include <optional>
#include <string>

class LocalisationTest : public GameTest {
protected:
    void SetUp() override {}  // each test starts the engine with start()

    void start() {
        GameTest::SetUp();
        started_ = true;
    }
    /// Safe to call from a test to start again with other values.
    void TearDown() override {
        if (started_) GameTest::TearDown();
        started_ = false;
    }

    void adjustPlatform(Platform::Parts& parts) override {
        parts.language = language;
        if (!storeFile.empty()) {
            std::ofstream(dataDir() / KeyValueStore::kFileName) << storeFile;
            parts.store = std::make_unique<KeyValueStore>(dataDir() / KeyValueStore::kFileName);
        }
        if (!assets.empty()) {
            assetsDir = dataDir() / "assets";
            for (const auto& [path, text] : assets) {
                std::filesystem::create_directories((assetsDir / path).parent_path());
                std::ofstream(assetsDir / path) << text;
            }
            parts.resources = std::make_unique<Resources>(assetsDir);
        }
    }

    SystemLanguage language = SystemLanguage::English;
    /// Contents of the key/value store's file at start, when not empty.
    std::string storeFile;
    /// Files of a test assets folder (path under assets/ -> text), when not empty.
    std::map<std::string, std::string> assets;
    std::filesystem::path assetsDir;

private:
    bool started_ = false;
};
