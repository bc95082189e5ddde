// The decimal reader the parsers use in place of floating-point std::from_chars (missing in the
// browser build's libc++) must read exactly what from_chars reads: compared here, text by text,
// with the desktop's from_chars.
#include "platform/backend/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

namespace {

template <class T>
void expectSameAsFromChars(std::string_view text) {
    SCOPED_TRACE(testing::Message() << '"' << text << "\" as " << sizeof(T) * 8 << "-bit");
    T expected = T(-7), actual = T(-7);  // an untouched value stays -7
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto want = std::from_chars(first, last, expected);
    const auto got = fromChars(first, last, actual);
    EXPECT_EQ(int(got.ec), int(want.ec));
    EXPECT_EQ(got.ptr - first, want.ptr - first) << "stopped at a different character";
    if (want.ec == std::errc() || want.ec == std::errc::result_out_of_range) {
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(actual));
        } else {
            EXPECT_EQ(actual, expected);
            EXPECT_EQ(std::signbit(actual), std::signbit(expected));
        }
    }
}

}  // namespace

TEST(NumberText, DecimalsReadAsFromCharsReadsThem) {
    const std::string_view texts[] = {
        // plain numbers
        "1.5",
        "-2e3",
        "0",
        "-0",
        ".5",
        "5.",
        "0.1",
        "123456789012345678901234567890",
        "1E5",
        "2.5e-3",
        "0.000001",
        // what only the first part of is a number
        "1.5abc",
        "12 ",
        "1e",
        "1e+",
        "1.2.3",
        "7:out.png",
        // infinity and not-a-number, in their spellings
        "inf",
        "-inf",
        "INF",
        "infinity",
        "Infinity",
        "nan",
        "-nan",
        "NaN",
        "nan(123)",
        // out of range both ways, for double and for float
        "1e400",
        "-1e400",
        "1e-400",
        "1e39",
        "1e-46",
        "3.4028235e38",
        // what from_chars refuses although strtod would read it
        "+1",
        " 1",
        "\t2",
        "0x10",
        "-0x1p3",
        "0X1",
        // nothing to read
        "",
        "-",
        "abc",
        ".",
        "-.",
        "e5",
    };
    for (std::string_view text : texts) {
        expectSameAsFromChars<double>(text);
        expectSameAsFromChars<float>(text);
    }
}

TEST(NumberText, IntegersAreLeftToFromChars) {
    int value = 0;
    const std::string_view text = "42x";
    const auto r = fromChars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(r.ptr, text.data() + 2);
}
