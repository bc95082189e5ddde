/*
 * Checks how the key-value store keeps its JSON file correct across reopening, crashes, damaged
 * contents and failed writes, and how DataFolder chooses its place. Each test works in its own
 * temporary folder and usually opens a second store on the same file, because only a fresh load
 * proves what reached the disk. A file that can't be used is moved to a name ending in .corrupt
 * and the store starts empty, so several tests look at both files.
 */
#include "platform/core/Log.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/DataFolder.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

TEST(KeyValueStore, ValuesAndTheirTypesSurviveAReopen) {
    TempDir dir;
    const fs::path file = dir / "prefs.json";
    {
        // The inner scope closes this store before the file is opened again, so the values below
        // come from the disk.
        KeyValueStore store(file);
        store.setInt("LENGUAGE", 1);
        store.setFloat("volume", 1.0f);  // whole, still a float after the reload
        store.setFloat("speed", 0.1f);
        store.setString("name", "árbol \"quoted\"");
        store.setInt("gone", 3);
        store.deleteKey("gone");
    }
    KeyValueStore store(file);
    EXPECT_EQ(store.getInt("LENGUAGE"), 1);
    EXPECT_EQ(store.getFloat("volume", -1), 1.0f);
    // Compared exactly: writing a float as text and reading it back must give the same value, not
    // one that is merely close.
    EXPECT_EQ(store.getFloat("speed"), 0.1f);
    EXPECT_EQ(store.getString("name"), "árbol \"quoted\"");
    EXPECT_FALSE(store.has("gone"));
    // Another type under the key reads as absent.
    EXPECT_EQ(store.getInt("volume", 7), 7);
    EXPECT_EQ(store.getFloat("LENGUAGE", 2.5f), 2.5f);
    EXPECT_EQ(store.getString("LENGUAGE", "x"), "x");
}

TEST(KeyValueStore, EverySetIsOnDiskAtOnce) {
    TempDir dir;
    KeyValueStore store(dir / "prefs.json");
    store.setInt("music_model_config", 0);
    // The first store has not been destroyed, so a save in its destructor can't be what wrote the
    // key.
    KeyValueStore reader(dir / "prefs.json");  // while the first is still open
    EXPECT_TRUE(reader.has("music_model_config"));
}

TEST(KeyValueStore, CrashBeforeRenameKeepsThePreviousValue) {
    TempDir dir;
    const fs::path file = dir / "prefs.json";
    KeyValueStore(file).setInt("LENGUAGE", 1);
    const std::string before = TempDir::read(file);

    // A save dies after the new contents are durable in the temporary file but before the rename.
    EXPECT_THROW(
        AtomicFile::write(file, R"({"LENGUAGE": 2})", [] { throw std::runtime_error("crash"); }),
        std::runtime_error);
    EXPECT_EQ(TempDir::read(file), before);
    EXPECT_TRUE(fs::exists(AtomicFile::tempPath(file)));

    // Opening the store removes the leftover without reading it: the value is still 1, not the 2
    // that the temporary file held.
    KeyValueStore reopened(file);
    EXPECT_FALSE(fs::exists(AtomicFile::tempPath(file)));  // cleared at start
    EXPECT_EQ(reopened.getInt("LENGUAGE"), 1);
    reopened.setInt("LENGUAGE", 2);  // the next save replaces the leftover
    EXPECT_EQ(KeyValueStore(file).getInt("LENGUAGE"), 2);
    EXPECT_FALSE(fs::exists(AtomicFile::tempPath(file)));
}

TEST(KeyValueStore, CorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
    // One bad part condemns the whole file: the nested case is valid JSON but holds a value the
    // store does not accept. The binary case gives its length because its first byte is a NUL.
    const std::map<std::string, std::string> corrupt = {
        {"truncated", R"({"LENGUAGE": 1, "na)"},
        {"not an object", "[1, 2]"},
        {"nested value", R"({"a": {"b": 1}})"},
        {"binary", std::string("\x00\xff\x10", 3)},
    };
    for (const auto& [name, contents] : corrupt) {
        SCOPED_TRACE(name);
        TempDir dir;
        auto file = dir.write("prefs.json", contents);
        KeyValueStore store(file);
        EXPECT_FALSE(store.has("LENGUAGE"));
        EXPECT_EQ(TempDir::read(dir / "prefs.json.corrupt"), contents);
        store.setInt("LENGUAGE", 0);
        // The default is -1 so that a stored 0 can be told from a missing key.
        EXPECT_EQ(KeyValueStore(file).getInt("LENGUAGE", -1), 0);
    }
}

TEST(KeyValueStore, AFileThatIsNotARegularOneOrTooLargeIsSetAside) {
    // Each would hang the start (a FIFO) or grow without end (a device) if it were read.
    const std::map<std::string, std::function<void(const fs::path&)>> cases = {
        {"FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
        {"link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
        {"folder", [](const fs::path& f) { fs::create_directory(f); }},
        {"well-formed but over 1 MiB",
         [](const fs::path& f) {
             // The padding alone is as long as the limit, so the JSON around it takes the file
             // over. The text is valid and does contain the key, so its absence below shows that
             // size alone is enough to reject it.
             std::ofstream(f) << R"({"LENGUAGE": 1, "pad": ")"
                              << std::string(KeyValueStore::kMaxFileBytes, 'x') << "\"}";
         }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        TempDir dir;
        const fs::path file = dir / "prefs.json";
        make(file);
        {
            KeyValueStore store(file);
            EXPECT_FALSE(store.has("LENGUAGE"));
            // Looks at the entry itself and does not follow it; otherwise the link case would be
            // judged by the device it points to.
            EXPECT_TRUE(fs::exists(fs::symlink_status(dir / "prefs.json.corrupt")));
            store.setInt("LENGUAGE", 2);
        }
        // The save must have put a real file under the name, and not written through a link or
        // into whatever stood there before.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
        EXPECT_EQ(KeyValueStore(file).getInt("LENGUAGE"), 2);
    }
}

TEST(KeyValueStore, AWholeNumberOutsideIntReadsAsAbsent) {
    TempDir dir;
    const fs::path file =
        dir.write("prefs.json", R"({"max": 2147483647, "min": -2147483648, "big": 99999999999,
                          "low": -99999999999, "huge": 18446744073709551615})");
    KeyValueStore store(file);
    EXPECT_EQ(store.getInt("max"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit in an int, so the lowest value has
    // no direct int literal.
    EXPECT_EQ(store.getInt("min"), -2147483647 - 1);
    // Plain narrowing to 32 bits would turn 99999999999 into 1215752191 and the largest 64-bit
    // number into -1. Both look like real settings, so the default is required.
    for (const char* key : {"big", "low", "huge"}) EXPECT_EQ(store.getInt(key, 7), 7) << key;
}

TEST(KeyValueStore, EveryCorruptCopyIsKept) {
    TempDir dir;
    const fs::path file = dir / "prefs.json";
    const std::vector<std::string> contents = {"[1]", "{\"a\":", "nul\x01"};
    // Each round puts a new damaged file under the same name and opens it. The first goes to
    // .corrupt and the later ones get .2 and .3, so no copy overwrites an earlier one.
    for (const std::string& c : contents) {
        dir.write("prefs.json", c);
        KeyValueStore store(file);
    }
    EXPECT_EQ(TempDir::read(dir / "prefs.json.corrupt"), contents[0]);
    EXPECT_EQ(TempDir::read(dir / "prefs.json.corrupt.2"), contents[1]);
    EXPECT_EQ(TempDir::read(dir / "prefs.json.corrupt.3"), contents[2]);
}

TEST(KeyValueStore, TextThatIsNotUtf8IsRefusedAndTheStoreStaysWritable) {
    std::vector<std::string> errors;
    Log::setSink([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) errors.push_back(line);
    });
    TempDir dir;
    const fs::path file = dir / "prefs.json";
    {
        KeyValueStore store(file);
        store.setString("name", "ok");
        // The bytes FF and FE can't occur in UTF-8. The call must leave the earlier "ok" in place.
        store.setString("name", "bad\xff\xfe");
        store.setString("caf\xe9", "x");  // Latin-1 key
        store.setInt("caf\xe9", 1);
        EXPECT_EQ(store.getString("name"), "ok");
        EXPECT_FALSE(store.has("caf\xe9"));
        store.setInt("LENGUAGE", 2);
        // Succeeds only if the refused text was kept out of memory too; otherwise it would spoil
        // each later save.
        EXPECT_TRUE(store.save());
    }  // the destructor saves too
    Log::setSink({});
    // One error per refused call: the bad value, then the bad key twice. The messages must not
    // quote the refused value.
    EXPECT_EQ(errors.size(), 3u);
    for (const std::string& e : errors) EXPECT_EQ(e.find("bad"), std::string::npos) << e;
    KeyValueStore reopened(file);
    EXPECT_EQ(reopened.getString("name"), "ok");
    EXPECT_EQ(reopened.getInt("LENGUAGE"), 2);
}

TEST(KeyValueStore, FailedWriteIsRetriedBySave) {
    TempDir dir;
    KeyValueStore store(dir / "missing-folder" / "prefs.json");
    store.setInt("a", 1);  // the folder does not exist: logged, kept in memory
    EXPECT_EQ(store.getInt("a"), 1);
    EXPECT_FALSE(store.save());
    fs::create_directories(dir / "missing-folder");
    // No value is set again in between, so save() has to write what the failed attempt left in
    // memory.
    EXPECT_TRUE(store.save());
    EXPECT_EQ(KeyValueStore(dir / "missing-folder" / "prefs.json").getInt("a"), 1);
}

TEST(DataFolder, OverrideThenXdgThenHomeAndCreatedOnFirstUse) {
    TempDir dir;
    // Stands in for the environment and returns null for an unset name, as getenv does. The map is
    // copied into the returned function, so the pointers it gives out stay valid as long as that
    // function lives.
    auto env = [&](std::map<std::string, std::string> vars) {
        return [vars](const char* name) -> const char* {
            auto it = vars.find(name);
            return it == vars.end() ? nullptr : it->second.c_str();
        };
    };
    const std::string xdg = (dir / "xdg").string();
    const std::string home = (dir / "home").string();
    EXPECT_EQ(DataFolder(dir / "explicit", env({{"XDG_DATA_HOME", xdg}})).location(),
              dir / "explicit");
    EXPECT_EQ(DataFolder(std::nullopt, env({{"XDG_DATA_HOME", xdg}, {"HOME", home}})).location(),
              dir / "xdg" / "bramblecove");
    // An empty variable counts as unset, so the home folder is used.
    EXPECT_EQ(DataFolder(std::nullopt, env({{"XDG_DATA_HOME", ""}, {"HOME", home}})).location(),
              dir / "home" / ".local" / "share" / "bramblecove");
    // A relative XDG_DATA_HOME is ignored.
    EXPECT_EQ(DataFolder(std::nullopt, env({{"XDG_DATA_HOME", "rel"}, {"HOME", home}})).location(),
              dir / "home" / ".local" / "share" / "bramblecove");

    DataFolder folder(std::nullopt, env({{"XDG_DATA_HOME", xdg}}));
    // Asking for the location only computes it; path() creates the folder, here together with its
    // missing parent.
    EXPECT_FALSE(fs::exists(folder.location()));
    EXPECT_TRUE(fs::is_directory(folder.path()));
}
