#include <algorithm>
#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "UITest.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/UIMask.h"
#include "platform/ui/UIText.h"

namespace {
constexpr Color32 kWorld{0, 0, 255};
constexpr Color32 kRed{255, 0, 0};
constexpr Color32 kGreen{0, 255, 0};

class DrawTest : public UITest {
protected:
    void addSystems(Engine& engine) override {
        render = &engine.addSystem(std::make_unique<RenderSystem>());
    }
    void SetUp() override {
        UITest::SetUp();
        Object::create("Camera")->addComponent<Camera>();
        // A world sprite over the whole view, so "after the world" means after renderers.
        std::vector<Color32> blue(16, kWorld);
        auto sprite = Sprite::create(Texture::fromPixels(4, 4, blue), Vec2(0.5f), 0.1f);
        Object::create("Backdrop")->addComponent<SpriteRenderer>(sprite);
    }
    // Reads a single screen pixel. If the read yields nothing, a default colour comes back instead
    // of an access to an empty vector.
    Color32 pixel(int x, int y) {
        std::vector<Color32> out;
        render->readPixels(Rect(float(x), float(y), 1, 1), out);
        return out.empty() ? Color32{} : out[0];
    }
    RenderSystem* render = nullptr;
};
}  // namespace

TEST_F(DrawTest, CanvasesDrawOverTheWorldInSortOrderAndMasksClip) {
    Canvas* canvas = makeCanvas();
    UIImage* view = makeImage("View", canvas, {0, 0}, {200, 200});  // 300..500 x 200..400
    view->setColor(Color::rgba8(255, 0, 0));
    view->object().addComponent<UIMask>();
    // The child covers 450..550 x 250..350 while the view ends at x = 500. So x = 480 is in both,
    // and x = 520 is in the child but outside the mask.
    UIImage* child = makeImage("Child", view, {100, 0}, {100, 100});  // half outside the view
    child->setColor(Color::rgba8(0, 255, 0));
    step();
    EXPECT_EQ(pixel(100, 100), kWorld);
    EXPECT_EQ(pixel(320, 300), kRed);
    EXPECT_EQ(pixel(480, 300), kGreen);
    EXPECT_EQ(pixel(520, 300), kWorld);  // the child's outer half is masked

    // A later canvas with a lower sort order draws below.
    Canvas* below = makeCanvas(-1);
    // Covers 270..370 x 250..350. At x = 320 it overlaps the view and must lose to red; at x = 280
    // it is left of the view and shows.
    UIImage* under = makeImage("Under", below, {-80, 0}, {100, 100});
    under->setColor(Color::rgba8(0, 255, 0));
    step();
    EXPECT_EQ(pixel(320, 300), kRed);
    EXPECT_EQ(pixel(280, 300), kGreen);

    // Hidden elements are not drawn; the button tint multiplies the colour.
    child->object().setActive(false);
    view->setTint(Color(0.5f, 0.5f, 0.5f));
    step();
    // Red times the tint is 255 * 0.5 = 127.5, which rounds to 128. With the child hidden, the
    // view itself shows at x = 480.
    EXPECT_EQ(pixel(480, 300), Color32(128, 0, 0));
}

TEST_F(DrawTest, TextDrawsInItsColourWhereItsAlignmentPutsIt) {
    UIRect* r = UIRect::create("Label", &makeCanvas()->object());
    r->setSizeDelta({300, 100});  // 250..550 x 250..350
    auto* text = r->object().addComponent<UIText>("HHHH HHHH");
    text->setFontSize(40);
    text->setColor(Color::rgba8(255, 255, 0));
    text->setAlignment(UIText::HorizontalAlign::Center, UIText::VerticalAlign::Middle);
    // Counts the text's pixels in the four quadrants of the rectangle; checks nothing else drew.
    auto quadrants = [&] {
        std::vector<Color32> inside, below;
        render->readPixels(Rect(250, 250, 300, 100), inside);
        render->readPixels(Rect(0, 0, 800, 240), below);
        for (Color32 c : below) EXPECT_EQ(c, kWorld);
        std::array<int, 4> count{};  // bottom-left, bottom-right, top-left, top-right
        int yellow = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 300; ++x) {
                const Color32 c = inside[std::size_t(y) * 300 + x];
                yellow += c == Color32(255, 255, 0);
                // Rows count from the bottom: x = 200, y = 70 gives 2 + 1 = 3, top-right. Any
                // pixel that is not the world colour counts, so blended glyph edges are included,
                // while `yellow` takes fully covered pixels.
                if (!(c == kWorld)) count[(y < 50 ? 0 : 2) + (x < 150 ? 0 : 1)]++;
            }
        }
        EXPECT_GT(yellow, 200);
        return count;
    };
    step();
    auto q = quadrants();
    const float leftRight = float(q[0] + q[2]) / float(q[1] + q[3]);
    const float bottomTop = float(q[0] + q[1]) / float(q[2] + q[3]);
    EXPECT_NEAR(leftRight, 1.f, 0.15f);
    // Looser than the horizontal check: the line's height also has room for descenders, which the
    // letter H lacks, so the glyphs need not sit exactly in the middle.
    EXPECT_NEAR(bottomTop, 1.f, 0.5f);

    text->setAlignment(UIText::HorizontalAlign::Left, UIText::VerticalAlign::Bottom);
    text->setText("HH");
    step();
    q = quadrants();
    EXPECT_GT(q[0], 0);
    // Two letters at size 40 fit within the 150 x 50 bottom-left quarter, so a pixel elsewhere
    // means wrong alignment or leftovers of the old text.
    EXPECT_EQ(q[1] + q[2] + q[3], 0);
}

TEST_F(DrawTest, ALongTextIsDrawnFromPiecesThatEveryRendererTakes) {
    // 1,199 lines (600 with text, blank ones between) at 40 pixels: in one texture, 48,000 pixels
    // high, past what GPUs take (16,384 on a desktop, often 4,096 on a phone), so a long privacy
    // policy showed nothing. Pieces end at blank lines, which TTF drops at a text's end.
    std::string lines = "line 0";
    for (int i = 1; i < 600; ++i) lines += "\n\nline " + std::to_string(i);
    UIRect* r = UIRect::create("Policy", &makeCanvas()->object());
    r->setSizeDelta({600, 100});  // the block overflows it downwards from its top at y 350
    auto* text = r->object().addComponent<UIText>(lines);
    text->setFontSize(40);
    text->setWrap(false);
    text->setColor(Color::rgba8(255, 255, 0));
    const float lineHeight = float(Font::defaultFont(40)->lineHeight());
    auto textPixels = [&](float y0, float y1) {
        std::vector<Color32> strip;
        render->readPixels(Rect(0, y0, 800, y1 - y0), strip);
        return std::count(strip.begin(), strip.end(), Color32(255, 255, 0));
    };
    step();
    EXPECT_FLOAT_EQ(text->preferredSize().y, 1199 * lineHeight);  // stacked as one block
    std::vector<UIText::PieceRaster> pieces = text->rasterPieces();
    ASSERT_GT(pieces.size(), 1u);
    for (const UIText::PieceRaster& piece : pieces) EXPECT_LE(piece.pixels.y, 4096);
    EXPECT_GT(textPixels(300, 350), 0);  // the first lines
    // Far from the screen a piece holds no pixels; scrolled to the end, the last lines come in
    // where the block ends and the first ones let theirs go.
    EXPECT_TRUE(pieces.front().resident);
    EXPECT_FALSE(pieces.back().resident);
    r->setAnchoredPosition({0, 1199 * lineHeight - 300});  // the block's bottom at y 50
    step();
    pieces = text->rasterPieces();
    EXPECT_TRUE(pieces.back().resident);
    EXPECT_FALSE(pieces.front().resident);
    EXPECT_GT(textPixels(50, 50 + lineHeight), 0);
    EXPECT_EQ(textPixels(0, 45), 0);
}

TEST_F(DrawTest, ASlicedImageKeepsItsBorderAndStretchesItsMiddle) {
    // 4 x 4 art pixels: a red ring one pixel wide around green; sliced at 1 pixel, 10 units a
    // pixel (as art drawn at ten times its density).
    std::vector<Color32> art(16, kRed);
    for (int y : {1, 2})
        for (int x : {1, 2}) art[std::size_t(y * 4 + x)] = kGreen;
    auto sprite = Sprite::create(Texture::fromPixels(4, 4, art), Vec2(0.5f), 10.f);
    Canvas* canvas = makeCanvas();
    UIImage* image = makeImage("Sliced", canvas, {0, 0}, {300, 100});  // 250..550 x 250..350
    image->setSprite(sprite);
    image->setBorder(10);  // one texture pixel at 10 per unit, drawn 10 units wide
    step();
    for (auto [x, y, colour] : {std::tuple{255, 300, kRed},
                                {545, 300, kRed},
                                {400, 255, kRed},
                                {400, 345, kRed},
                                {265, 300, kGreen},
                                {535, 300, kGreen},
                                {400, 300, kGreen},
                                {400, 265, kGreen}})
        EXPECT_EQ(pixel(x, y), colour) << x << "," << y;
}
