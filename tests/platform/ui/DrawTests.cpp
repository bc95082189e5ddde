#include <vector>

#include "UITest.h"
#include "platform/render/Camera.h"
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
    UIImage* child = makeImage("Child", view, {100, 0}, {100, 100});  // half outside the view
    child->setColor(Color::rgba8(0, 255, 0));
    step();
    EXPECT_EQ(pixel(100, 100), kWorld);
    EXPECT_EQ(pixel(320, 300), kRed);
    EXPECT_EQ(pixel(480, 300), kGreen);
    EXPECT_EQ(pixel(520, 300), kWorld);  // the child's outer half is masked

    // A later canvas with a lower sort order draws below.
    Canvas* below = makeCanvas(-1);
    UIImage* under = makeImage("Under", below, {-80, 0}, {100, 100});
    under->setColor(Color::rgba8(0, 255, 0));
    step();
    EXPECT_EQ(pixel(320, 300), kRed);
    EXPECT_EQ(pixel(280, 300), kGreen);

    // Hidden elements are not drawn; the button tint multiplies the colour.
    child->object().setActive(false);
    view->setTint(Color(0.5f, 0.5f, 0.5f));
    step();
    EXPECT_EQ(pixel(480, 300), Color32(128, 0, 0));
}

TEST_F(DrawTest, TextDrawsInItsColourInsideItsRectangle) {
    UIRect* r = UIRect::create("Label", &makeCanvas()->object());
    r->setSizeDelta({300, 100});  // 250..550 x 250..350
    auto* text = r->object().addComponent<UIText>("HHHH HHHH");
    text->setFontSize(40);
    text->setColor(Color::rgba8(255, 255, 0));
    text->setAlignment(UIText::HorizontalAlign::Center, UIText::VerticalAlign::Middle);
    step();
    std::vector<Color32> inside, around;
    render->readPixels(Rect(250, 250, 300, 100), inside);
    render->readPixels(Rect(0, 0, 800, 240), around);
    int yellow = 0;
    for (Color32 c : inside) yellow += c == Color32(255, 255, 0);
    EXPECT_GT(yellow, 1000);
    for (Color32 c : around) ASSERT_EQ(c, kWorld);
    // Centred: the strokes are spread evenly about the middle column.
    int left = 0, right = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 300; ++x) {
            if (!(inside[y * 300 + x] == kWorld)) (x < 150 ? left : right)++;
        }
    }
    EXPECT_NEAR(float(left) / float(right), 1.f, 0.15f);
}
