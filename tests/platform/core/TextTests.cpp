/*
 * Runs tables of input through two functions that prepare text for messages. One escapes control
 * characters and stray bytes and cuts long strings; the other parses JSON and reports a failure by
 * key path and position, without quoting the input.
 */
#include "platform/core/JsonParse.h"
#include "platform/core/SafeText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

TEST(SafeText, EscapesControlsAndStrayBytesAndCutsLongText) {
    struct Case {
        std::string in;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"ads.app_id", "ads.app_id"},
        {"two\nlines", "two\\nlines"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {"tab\there\r", "tab\\there\\r"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"\xc2\x9b"
         "c1",
         "\\x9bc1"},  // a C1 control (CSI) written as UTF-8
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {"bad\xff\xc3", "bad\\xff\\xc3"},
        {"back\\slash", "back\\\\slash"},
    };
    for (const auto& c : cases) EXPECT_EQ(safeText(c.in), c.out) << c.in;

    // The limit is 64 characters, and longer results keep 63 plus an ellipsis. In the last check
    // the two-character escape would make 65, so it is dropped whole.
    const std::string huge(1 << 20, 'k');
    EXPECT_EQ(safeText(huge), std::string(63, 'k') + "\u2026");
    EXPECT_EQ(safeText(std::string(64, 'k')), std::string(64, 'k'));  // fits: not cut
    // An escape is never cut in half.
    EXPECT_EQ(safeText(std::string(63, 'k') + "\n"), std::string(63, 'k') + "\u2026");
}

TEST(ParseJson, ErrorsGiveTheKeyPathAndPositionButNotTheText) {
    struct Case {
        std::string text;
        std::string key;
        std::string problem;
    };
    // Columns count from 1. A number out of range is reported where it begins (column 19 is the 1
    // of 1e400), a syntax error at the character that breaks it (column 36 is the brace after
    // tru).
    const std::vector<Case> cases = {
        {R"({"ads": {"delay": 1e400}})", "ads.delay", "number out of range at line 1, column 19"},
        {"{\"a\": 1,\n \"b\": [1, 2, -1e999]}", "b[2]", "number out of range at line 2, column 14"},
        {R"({"bones": [{"name": "a"}, {"x": tru}]})", "bones[1].x",
         "invalid JSON at line 1, column 36"},
        {"{\"ads\": {\"app_id\": \"ca-app-pub-42\x01\"}}", "ads.app_id", "invalid JSON"},
        {"{\"ads\":", "ads", "invalid JSON"},
        {"[1] [2]", "", "invalid JSON"},
        {"", "", "invalid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parseJson(c.text);
            // Without this a text that parses by mistake would pass unnoticed.
            ADD_FAILURE() << "parsed";
        } catch (const JsonParseError& e) {
            EXPECT_EQ(e.key(), c.key);
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
            // This piece of the input, like the "1e" below, would show up if a message quoted the
            // text.
            EXPECT_EQ(std::string(e.what()).find("ca-app-pub"), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find("1e"), std::string::npos) << e.what();
        }
    }
    const nlohmann::json doc = parseJson(R"({"a": [1, {"b": "c"}], "d": 1e300})");
    EXPECT_EQ(doc["a"][1]["b"], "c");
    EXPECT_DOUBLE_EQ(doc["d"].get<double>(), 1e300);
}

}  // namespace
