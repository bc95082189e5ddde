// The snapping carousel over a scroll view: centring along its axes and one item zoomed.
#include "support/GameTest.h"

#include "input/ScrollZoom.h"
#include "input/TouchHandler.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UIRect.h"

namespace {

// The pointers to the content, items and view refer to the carousel built last, so a test that
// builds several must finish with one before making the next.
class ScrollZoomTest : public GameTest {
protected:
    /// A 300-wide view over three items 150 apart; the middle one sits off the view's centre by
    /// (40, 30) and item 2 is drawn twice as big.
    ScrollZoom* carousel(ScrollZoom::ScrollType type) {
        Object* canvas = Object::create("Canvas");
        canvas->addComponent<Canvas>();
        UIRect* view = UIRect::create("View", canvas);
        view->setSizeDelta({300, 200});
        view->object().setActive(false);  // the carousel reads its set-up when it wakes
        auto* scroll = view->object().addComponent<ScrollView>();
        scroll->setMovementType(ScrollView::MovementType::Unrestricted);
        content = UIRect::create("Content", &view->object());
        content->setSizeDelta({450, 100});
        content->setAnchoredPosition({40, 30});
        scroll->setContent(content);
        for (int i = 0; i < 3; ++i) {
            UIRect* item = UIRect::create("Item" + std::to_string(i), &content->object());
            // The items sit at -150, 0 and 150 inside the content. With the content at (40, 30),
            // the middle one is 50 from the view's centre, item 0 about 114 and item 2 about 192.
            item->setAnchoredPosition({150.f * float(i - 1), 0});
            items[i] = &item->transform();
        }
        // Item 2 gets its size before the carousel wakes, so 2 counts as its own size, which
        // zooming multiplies and leaving restores.
        items[2]->setLocalScale(Vec3(2, 2, 1));
        view->object().addComponent<TouchHandler>();
        auto* zoom = view->object().addComponent<ScrollZoom>();
        zoom->scrollType = type;
        zoom->animTime = 0.f;
        zoom->zoomSize = 1.5f;
        // The tests wait 0.2 seconds after a choice, twice this time, so the sizes have settled
        // when they are read.
        zoom->zoomTime = 0.1f;
        view->object().setActive(true);
        view_ = view;
        return zoom;
    }

    UIRect* content = nullptr;
    Transform* items[3] = {};
    UIRect* view_ = nullptr;
    Vec3 centre() const { return view_->transform().position(); }
};

// The offset on an axis that does not scroll must survive: X clears the 40 and keeps the 30, Y
// does the opposite, and ANY clears both. Item 2 must stay at its own size of 2 because only the
// chosen item is zoomed.
TEST_F(ScrollZoomTest, CentringMovesTheContentOnlyAlongItsAxesAndZoomsTheNearestItem) {
    struct Case {
        ScrollZoom::ScrollType type;
        Vec2 offset;  // where the middle item ends, from the view's centre
    };
    for (const Case c :
         {Case{ScrollZoom::ScrollType::X, {0, 30}}, Case{ScrollZoom::ScrollType::Y, {40, 0}},
          Case{ScrollZoom::ScrollType::ANY, {0, 0}}}) {
        SCOPED_TRACE(int(c.type));
        carousel(c.type);
        advance(0.2f);
        const Vec3 at = items[1]->position() - centre();
        EXPECT_NEAR(at.x, c.offset.x, 1e-3f);
        EXPECT_NEAR(at.y, c.offset.y, 1e-3f);
        EXPECT_NEAR(items[1]->localScale().x, 1.5f, 1e-4f);
        EXPECT_NEAR(items[2]->localScale().x, 2.f, 1e-4f);
        // The content's parent is the view and the view's parent is the canvas, so this removes
        // the whole carousel before the next case builds another.
        Object::destroy(content->object().parent()->parent());
        step();
    }
}

TEST_F(ScrollZoomTest, AnItemThatIsNoLongerChosenGoesBackToItsOwnSize) {
    ScrollZoom* zoom = carousel(ScrollZoom::ScrollType::ANY);
    // The middle item is zoomed to 1.5 first; without this wait, finding it at 1 later would not
    // show that it had shrunk back.
    advance(0.2f);
    zoom->forceToCenterOnItem(&items[2]->object());
    advance(0.2f);
    EXPECT_NEAR((items[2]->position() - centre()).x, 0.f, 1e-3f);
    // Zooming scales the item's own size: 2 * 1.5 = 3.
    EXPECT_NEAR(items[2]->localScale().x, 3.f, 1e-4f);
    EXPECT_NEAR(items[1]->localScale().x, 1.f, 1e-4f);
    EXPECT_EQ(zoom->getCloseItem(), items[2]);
}

}  // namespace
