/*
 * Checks that settings load from a base file, with an optional override laid over it, and that
 * each problem gives a short and discreet error. The tests start from the settings file the app
 * ships with, copy it into a temporary folder and then damage or override one thing at a time.
 * loadError turns the exception into text, so the error cases can simply search the message for
 * what it must and must not contain.
 */
#include "platform/services/Settings.h"
#include "platform/services/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

std::string shippedSettings() {
    return TempDir::read(std::filesystem::path(BC_TEST_ASSETS) / "settings.json");
}

// The error text of loading, or "" when it loads.
std::string loadError(const TempDir& dir,
                      const std::optional<std::filesystem::path>& over = std::nullopt) {
    // Only a SettingsError becomes text; any other exception leaves this function and fails the
    // test that called it.
    try {
        Settings::load(dir.path(), over);
        return "";
    } catch (const SettingsError& e) {
        return e.what();
    }
}

}  // namespace

TEST(Settings, ShippedFileHasEveryKeyWithTestAdIds) {
    // The ids are compared literally, so putting other ad ids into the shipped file fails here.
    Settings s = Settings::load(BC_TEST_ASSETS);
    EXPECT_EQ(s.adInterstitialId, "ca-app-pub-3940256099942544/1033173712");
    EXPECT_EQ(s.adBannerId, "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(s.adAppId, "ca-app-pub-3940256099942544~3347511713");
    EXPECT_TRUE(s.adRewardedId.empty());  // no rewarded video is ever loaded
    EXPECT_EQ(s.privacyPolicyPath, "/assets/privacy-policy.txt");
    EXPECT_FALSE(s.probeMarker.empty());
    EXPECT_FALSE(s.adFailEveryLoad);
}

TEST(Settings, OverrideReplacesOnlyTheKeysItNames) {
    TempDir dir;
    dir.write("settings.json", shippedSettings());
    auto over = dir.write("over.json", R"({"publisher": {"server_base_url": "http://127.0.0.1:9"},
        "ads": {"fail_every_load": true}, "android": {"installed_packages": ["com.velmora.a"]},
        "parental_gate": {"hidden_key_sequence": [8,8,8,8,8,8,0]}})");
    // Loaded from the same folder without the override, to supply the expected values for the keys
    // that the override leaves alone.
    Settings base = Settings::load(dir.path());
    Settings s = Settings::load(dir.path(), over);
    EXPECT_EQ(s.serverBaseUrl, "http://127.0.0.1:9");
    EXPECT_TRUE(s.adFailEveryLoad);
    EXPECT_EQ(s.installedPackages, std::vector<std::string>{"com.velmora.a"});
    EXPECT_EQ(s.hiddenKeySequence[0], 8);
    EXPECT_EQ(s.hiddenKeySequence[6], 0);
    EXPECT_EQ(s.storeWebAddress, base.storeWebAddress);
    // The override does change another key of the "ads" section, so this shows that merging goes
    // key by key and does not replace whole sections.
    EXPECT_EQ(s.adBannerId, base.adBannerId);
}

TEST(Settings, ErrorsNameTheFileAndTheKeyButNeverTheValue) {
    struct Case {
        const char* name;
        std::string overrideJson;  // "" = no override file
        std::string mustMention;
    };
    // Several numbers are chosen to slip through a careless conversion. Cut to 32 bits, 4294967296
    // becomes 0 and 4294967297 becomes 1, both valid digits. 1e300 fits a double but not a float,
    // and 1e400 is too large even for a double, so the two fail at different stages with different
    // messages.
    const std::vector<Case> cases = {
        {"wrong type", R"({"ads": {"banner_id": 5}})", "'ads.banner_id'"},
        {"unknown key", R"({"ads": {"baner_id": "x"}})", "'ads.baner_id'"},
        {"unknown section", R"({"extra": 1})", "'extra'"},
        {"bad scheme", R"({"publisher": {"server_base_url": "ftp://secret-host"}})",
         "'publisher.server_base_url'"},
        {"no host", R"({"publisher": {"store_web_address": "https:///secret-host/store"}})",
         "'publisher.store_web_address': must be an http:// or https:// address with a host"},
        {"port without a host", R"({"probe": {"address": "http://:80/secret-host"}})",
         "'probe.address'"},
        {"short sequence", R"({"parental_gate": {"hidden_key_sequence": [1,2,3]}})",
         "'parental_gate.hidden_key_sequence'"},
        {"digit out of range",
         R"({"parental_gate": {"hidden_key_sequence": [1,2,3,4,5,6,4294967296]}})",
         "'parental_gate.hidden_key_sequence'"},
        {"negative digit", R"({"parental_gate": {"hidden_key_sequence": [1,2,3,4,5,6,-1]}})",
         "'parental_gate.hidden_key_sequence'"},
        {"huge digit",
         R"({"parental_gate": {"hidden_key_sequence": [1,2,3,4,5,6,18446744073709551615]}})",
         "'parental_gate.hidden_key_sequence'"},
        {"not json", "{ads:", "over.json"},
        {"number out of range", R"({"ads": {"desktop_load_delay": 1e999}})", "over.json"},
        {"not an object", "[1]", "over.json"},
        {"number out of range", R"({"ads": {"desktop_load_delay": 1e400}})",
         "'ads.desktop_load_delay': number out of range at line 1"},
        {"beyond a float", R"({"ads": {"desktop_load_delay": 1e300}})",
         "'ads.desktop_load_delay': must be"},
        {"digit that wraps",
         R"({"parental_gate": {"hidden_key_sequence": [4294967297,1,1,1,1,1,1]}})",
         "'parental_gate.hidden_key_sequence'"},
        {"control character after the id",
         "{\"ads\": {\"app_id\": \"ca-app-pub-secret-host\x01\"}}", "'ads.app_id': invalid JSON"},
        {"line feed in a key", "{\"ads\": {\"banner\\nid\": 1}}", "'ads.banner\\nid'"},
        {"escape codes in a key", "{\"\\u001b[2Jads\": 1}", "'\\x1b[2Jads'"},
        {"huge key", "{\"" + std::string(1 << 20, 'k') + "\": 1}", "'kkkk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // The base file is valid in each case, so the error can come only from the override.
        dir.write("settings.json", shippedSettings());
        auto over = dir.write("over.json", c.overrideJson);
        std::string error = loadError(dir, over);
        EXPECT_NE(error.find(c.mustMention), std::string::npos) << error;
        EXPECT_NE(error.find("over.json"), std::string::npos) << error;
        // This word is planted inside several of the bad values, so finding it would mean that the
        // message quotes a value.
        EXPECT_EQ(error.find("secret-host"), std::string::npos) << error;
        // Keys are quoted in the message, so control characters in them must be escaped; a raw
        // line feed would split the message and a raw escape code could act on a terminal.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(error.find('\x1b'), std::string::npos) << error;
        // The huge key is 1,048,576 characters long, so the message has to shorten it.
        EXPECT_LT(error.size(), 300u);
    }
}

TEST(Settings, MissingBaseFileOrKeyIsAnError) {
    TempDir dir;
    // The folder is still empty here, so the base file itself is what can't be found.
    EXPECT_NE(loadError(dir).find("settings.json"), std::string::npos);

    std::string text = shippedSettings();
    auto at = text.find("\"marker\"");
    // Without this stop, a missing key would make the replace below throw, and the reason would be
    // hard to see.
    ASSERT_NE(at, std::string::npos);
    // Renames the key, quotes included, which leaves the JSON valid. The file now has one key
    // missing and one unknown, and the missing one must be reported.
    text.replace(at, 8, "\"marker_\"");
    dir.write("settings.json", text);
    std::string error = loadError(dir);
    EXPECT_NE(error.find("'probe.marker'"), std::string::npos) << error;
    EXPECT_NE(error.find("is missing"), std::string::npos) << error;

    auto over = dir.path() / "absent.json";
    // Restores a good base file first, so only the absent override can cause the error: an
    // override that is named must exist and is not skipped.
    dir.write("settings.json", shippedSettings());
    EXPECT_NE(loadError(dir, over).find("absent.json"), std::string::npos);
}
