#include <string>
#include <vector>

#include "UITest.h"
#include "platform/core/Log.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UIText.h"

namespace {
class TextTest : public UITest {
  protected:
    UIText* makeText(std::string text, float width) {
        UIRect* r = UIRect::create("Text", &makeCanvas()->object());
        r->setSizeDelta({width, 100});
        UIText* t = r->object().addComponent<UIText>(std::move(text));
        t->setFontSize(20);
        return t;
    }
    float widthOf(const std::string& s) {
        auto font = UIFont::get(UIFont::kDefaultPath, 20);
        return float(font->width(s));
    }
};
using Lines = std::vector<std::string>;
}  // namespace

TEST_F(TextTest, DefaultFontOpens) {
    auto font = UIFont::get(UIFont::kDefaultPath, 20);
    ASSERT_NE(font, nullptr);
    EXPECT_GT(font->lineSkip(), 20);
    EXPECT_GT(font->width("Hello"), font->width("Hi"));
    EXPECT_EQ(UIFont::get(UIFont::kDefaultPath, 20), font);  // shared while held
}

TEST_F(TextTest, LineFeedsBreakAndWordsWrapWithinTheWidth) {
    UIText* t = makeText("one two three four\nfive", widthOf("one two") + 1);
    EXPECT_EQ(t->lines(), (Lines{"one two", "three", "four", "five"}));
    for (const std::string& line : t->lines()) EXPECT_LE(widthOf(line), widthOf("one two") + 1);

    t->setWrap(false);
    EXPECT_EQ(t->lines(), (Lines{"one two three four", "five"}));

    // Empty lines and Windows line ends survive.
    t->setText("a\r\n\nb\n");
    EXPECT_EQ(t->lines(), (Lines{"a", "", "b", ""}));
}

TEST_F(TextTest, AWordWiderThanTheBoxIsCutBetweenCharacters) {
    // Multi-byte characters are never split.
    UIText* t = makeText("ñañañañañañaña\nok", widthOf("ñañañ") + 1);
    const Lines lines = t->lines();
    ASSERT_GE(lines.size(), 3u);
    std::string joined;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_LE(widthOf(lines[i]), widthOf("ñañañ") + 1) << lines[i];
        joined += lines[i];
    }
    EXPECT_EQ(joined, "ñañañañañañaña");
    EXPECT_EQ(lines.back(), "ok");

    // A box narrower than one character still makes progress, one character a line.
    t->setText("abc");
    t->rect()->setSizeDelta({1, 100});
    EXPECT_EQ(t->lines(), (Lines{"a", "b", "c"}));
}

TEST_F(TextTest, PreferredHeightCountsTheLaidOutLines) {
    UIText* t = makeText("one two three", widthOf("three") + 1);
    EXPECT_GT(t->lineHeight(), 20.f);
    EXPECT_FLOAT_EQ(t->preferredHeight(), 3 * t->lineHeight());
    t->setLineSpacing(2);
    EXPECT_FLOAT_EQ(t->preferredHeight(), 6 * t->lineHeight() / 2);
}

TEST_F(TextTest, AMissingFontLeavesTheTextUnwrappedAndIsNotRetried) {
    int errors = 0;
    Log::setSink([&](LogLevel level, const std::string&) { errors += level == LogLevel::Error; });
    UIText* t = makeText("one two three", 10);
    t->setFontPath("/nonexistent/font.ttf");
    EXPECT_EQ(t->lines(), (Lines{"one two three"}));
    EXPECT_EQ(t->lines(), (Lines{"one two three"}));
    Log::setSink({});
    EXPECT_EQ(errors, 1);
}
