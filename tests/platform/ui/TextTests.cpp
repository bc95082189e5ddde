#include <string>

#include "UITest.h"
#include "platform/core/Log.h"
#include "platform/render/Font.h"
#include "platform/ui/UIText.h"

namespace {
class TextTest : public UITest {
protected:
    UIText* makeText(std::string text, float width) {
        canvas = makeCanvas();
        UIRect* r = UIRect::create("Text", &canvas->object());
        r->setSizeDelta({width, 100});
        UIText* t = r->object().addComponent<UIText>(std::move(text));
        t->setFontSize(20);
        return t;
    }
    static float lineHeight() { return float(Font::defaultFont(20)->lineHeight()); }
    Canvas* canvas = nullptr;
};
}  // namespace

TEST_F(TextTest, LineFeedsAndWrappingDecideTheBlock) {
    UIText* t = makeText("one two three four\nfive", 90);
    t->setWrap(false);
    EXPECT_FLOAT_EQ(t->preferredSize().y, 2 * lineHeight());
    EXPECT_GT(t->preferredSize().x, 90.f);  // the long line overflows

    t->setWrap(true);
    EXPECT_GE(t->preferredSize().y, 4 * lineHeight());
    EXPECT_LE(t->preferredSize().x, 90.f);

    // A word wider than the box is cut, so the block never grows past the width.
    t->setText("abcdefghijklmnopqrstuvwxyz");
    EXPECT_LE(t->preferredSize().x, 90.f);
    EXPECT_GE(t->preferredSize().y, 3 * lineHeight());
    // Windows line ends break once, not twice.
    t->setText("a\r\nb");
    EXPECT_FLOAT_EQ(t->preferredSize().y, 2 * lineHeight());
    t->setText("");
    EXPECT_EQ(t->preferredSize(), Vec2(0.f));
}

TEST_F(TextTest, TheBlockIsMeasuredInCanvasUnitsOnAnyScreen) {
    UIText* t = makeText("one two three four five six", 120);
    const Vec2 atOne = t->preferredSize();
    // Twice the pixels per unit: rasterised at 40 px, wrapping at 240 px, the same in units.
    engine().setScreenSize({1600, 1200});
    step();
    ASSERT_FLOAT_EQ(canvas->scaleFactor(), 2.f);
    EXPECT_NEAR(t->preferredSize().x, atOne.x, 2.f);
    EXPECT_NEAR(t->preferredSize().y, atOne.y, 3.f);  // same lines; hinting moves a pixel
}

TEST_F(TextTest, AMissingFontDrawsNothingAndIsNotRetried) {
    int errors = 0;
    Log::setSink([&](LogLevel level, const std::string&) { errors += level == LogLevel::Error; });
    UIText* t = makeText("one two three", 100);
    t->setFontPath("/nonexistent/font.ttf");
    EXPECT_EQ(t->preferredSize(), Vec2(0.f));
    t->setText("another text");
    EXPECT_EQ(t->preferredSize(), Vec2(0.f));
    Log::setSink({});
    EXPECT_EQ(errors, 1);
}
