#include "UITest.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIMask.h"

namespace {
class ScrollViewTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = makeCanvas();
        // The view covers 300..500 x 200..400 on screen; its local origin is its centre.
        UIImage* viewImage = makeImage("View", canvas, {0, 0}, {200, 200});
        view = viewImage->object().addComponent<ScrollView>();
        // A tall list hanging from the view's top edge.
        content = UIRect::create("Content", &view->object());
        content->setAnchors({0.5f, 1}, {0.5f, 1});
        content->setPivot({0.5f, 1});
        content->setSizeDelta({200, 600});
        content->setAnchoredPosition({0, 0});
        view->setContent(content);
        view->setHorizontal(false);
    }
    float top() const { return view->contentPosition().y; }

    Canvas* canvas = nullptr;
    ScrollView* view = nullptr;
    UIRect* content = nullptr;
};
}  // namespace

TEST_F(ScrollViewTest, DragMovesTheContentOnItsAxisAndClamps) {
    EXPECT_NE(view->getComponent<UIMask>(), nullptr);
    EXPECT_FLOAT_EQ(top(), 100);
    fingerDown({400, 300});
    fingerMove({405, 305});  // within the drag threshold: nothing moves yet
    EXPECT_FLOAT_EQ(top(), 100);
    fingerMove({430, 350});
    EXPECT_TRUE(view->isDragging());
    EXPECT_FLOAT_EQ(top(), 150);  // follows the finger from where it went down
    EXPECT_FLOAT_EQ(view->contentPosition().x, 0);

    // Pulled too far up, the list's bottom stops at the view's bottom.
    fingerMove({400, 900});
    EXPECT_FLOAT_EQ(top(), 500);
    EXPECT_FLOAT_EQ(content->screenRect().y, 200);
    // Pulled too far down, its top stops at the view's top.
    fingerMove({400, -400});
    EXPECT_FLOAT_EQ(top(), 100);
    fingerUp({400, -400});
    step(30);
    EXPECT_FLOAT_EQ(top(), 100);

    // A content smaller than the view rests at its pivot's edge (here the top).
    view->setContentPosition({0, 300});
    content->setSizeDelta({200, 50});
    step();
    EXPECT_FLOAT_EQ(top(), 100);
}

TEST_F(ScrollViewTest, ReleasedContentGlidesOnAndSlowsToAStop) {
    content->setSizeDelta({200, 4000});
    fingerDown({400, 300});
    for (int i = 1; i <= 6; ++i) fingerMove({400, 300.f + 20.f * i});
    fingerUp({400, 420});
    const float released = top();
    const float speed = view->velocity().y;
    EXPECT_GT(speed, 300.f);
    step(10);
    EXPECT_GT(top(), released + 10.f);
    EXPECT_LT(view->velocity().y, speed);
    advance(10.f);
    EXPECT_EQ(view->velocity(), Vec2(0.f));
    const float rest = top();
    step(10);
    EXPECT_FLOAT_EQ(top(), rest);

    // Without inertia the content stops where the finger lifts.
    view->setInertia(false);
    fingerDown({400, 300});
    for (int i = 1; i <= 6; ++i) fingerMove({400, 300.f + 20.f * i});
    fingerUp({400, 420});
    const float lifted = top();
    step(10);
    EXPECT_FLOAT_EQ(top(), lifted);
}

TEST_F(ScrollViewTest, DraggingOverAButtonScrollsInsteadOfClicking) {
    view->setInertia(false);
    // At the top of the list (whose centre is 300 below its top): 310..390 on screen.
    UIImage* item = makeImage("Item", content, {0, 250}, {180, 80});
    int clicks = 0;
    item->object().addComponent<UIButton>()->onClick().add([&] { ++clicks; });
    fingerDown({400, 350});
    EXPECT_TRUE(item->getComponent<UIButton>()->isPressed());
    fingerMove({400, 380});
    EXPECT_FALSE(item->getComponent<UIButton>()->isPressed());
    fingerUp({400, 380});
    EXPECT_EQ(clicks, 0);
    EXPECT_FLOAT_EQ(top(), 130);

    tap({400, 380});
    EXPECT_EQ(clicks, 1);
}
