/*
 * Checks which graphics lie under a screen point, in which order they are listed, and what hides
 * them from the pointer. Most tests build overlapping images around the screen centre (400, 300)
 * and compare the names that the event system's raycast returns. The last ones ask the static
 * pointer-over-UI query instead, which follows the finger or the mouse and must also answer when
 * no event system exists.
 */
#include <functional>
#include <string>
#include <vector>

#include "UITest.h"
#include "platform/ui/UIMask.h"

namespace {
class RaycastTest : public UITest {
protected:
    // Keeps the order of the raycast, so comparing the names also checks which graphic is on top.
    std::vector<std::string> namesAt(Vec2 p) {
        std::vector<std::string> out;
        for (UIGraphic* g : events->raycastAll(p)) out.push_back(g->object().name());
        return out;
    }
};
}  // namespace

TEST_F(RaycastTest, ListsTheTopmostFirst) {
    // Made first but sorted above: a canvas with a higher sort order draws over the others.
    Canvas* front = makeCanvas(5);
    makeImage("Popup", front, {60, 0}, {100, 100});
    Canvas* back = makeCanvas(0);
    UIImage* panel = makeImage("Panel", back, {0, 0}, {400, 400});
    makeImage("Child", panel, {0, 0}, {100, 100});
    makeImage("LaterSibling", back, {40, 0}, {100, 100});

    // x = 440 lies in all four: Popup 410..510, LaterSibling 390..490, Child 350..450 and Panel
    // 200..600. A later sibling comes before an earlier one and its children, and a child before
    // its parent.
    EXPECT_EQ(namesAt({440, 300}),
              (std::vector<std::string>{"Popup", "LaterSibling", "Child", "Panel"}));
    EXPECT_EQ(namesAt({360, 300}), (std::vector<std::string>{"Child", "Panel"}));
    EXPECT_EQ(namesAt({250, 300}), (std::vector<std::string>{"Panel"}));
    EXPECT_TRUE(namesAt({100, 300}).empty());

    // The new order must count at once, as no frame runs before the next query.
    front->setSortOrder(-1);
    EXPECT_EQ(namesAt({440, 300}),
              (std::vector<std::string>{"LaterSibling", "Child", "Panel", "Popup"}));
}

TEST_F(RaycastTest, HiddenDisabledAndPassThroughElementsAreNotHit) {
    struct Case {
        const char* how;
        // Applies one way of hiding to the canvas, parent or target it is given; the target must
        // then no longer be hit.
        std::function<void(Canvas&, UIImage& parent, UIImage& target)> hide;
    };
    const Case cases[] = {
        {"object inactive", [](Canvas&, UIImage&, UIImage& t) { t.object().setActive(false); }},
        {"parent inactive", [](Canvas&, UIImage& p, UIImage&) { p.object().setActive(false); }},
        {"graphic disabled", [](Canvas&, UIImage&, UIImage& t) { t.setEnabled(false); }},
        {"canvas disabled", [](Canvas& c, UIImage&, UIImage&) { c.setEnabled(false); }},
        {"canvas object inactive",
         [](Canvas& c, UIImage&, UIImage&) { c.object().setActive(false); }},
        {"raycastTarget off", [](Canvas&, UIImage&, UIImage& t) { t.setRaycastTarget(false); }},
        {"masked out", [](Canvas&, UIImage& p, UIImage&) { p.object().addComponent<UIMask>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Canvas* canvas = makeCanvas();
        // The parent covers x 150..250 and the target 330..430, so a mask on the parent cuts off
        // the target at 420.
        UIImage* parent = makeImage("Parent", canvas, {-200, 0}, {100, 100});
        parent->setRaycastTarget(false);  // only the target can be hit
        // Sticks out of its parent's right edge: (420, 300) is outside the parent, inside it.
        UIImage* target = makeImage("Target", parent, {180, 0}, {100, 100});
        // Proves that the target can be hit before it is hidden; without this, the empty result
        // below could have another cause.
        ASSERT_EQ(namesAt({420, 300}), std::vector<std::string>{"Target"});
        c.hide(*canvas, *parent, *target);
        EXPECT_TRUE(namesAt({420, 300}).empty());
        // Removes this round's canvas and runs a frame, so the next round works with a canvas of
        // its own.
        Object::destroy(&canvas->object());
        step();
    }
}

TEST_F(RaycastTest, MaskStillLetsItsInsideBeHit) {
    Canvas* canvas = makeCanvas();
    UIImage* view = makeImage("View", canvas, {0, 0}, {200, 200});
    view->object().addComponent<UIMask>();
    // Covers 440..540 while the view ends at 500: 460 hits both, and 520 falls in the part that is
    // masked away.
    makeImage("Inside", view, {90, 0}, {100, 100});
    EXPECT_EQ(namesAt({460, 300}), (std::vector<std::string>{"Inside", "View"}));
    EXPECT_TRUE(namesAt({520, 300}).empty());
}

TEST_F(RaycastTest, PointerOverUIFollowsTheTouchThenTheMouse) {
    Canvas* canvas = makeCanvas();
    makeImage("Button", canvas, {0, 0}, {100, 100});
    EXPECT_FALSE(EventSystem::pointerOverUI());

    fingerDown({400, 300});
    EXPECT_TRUE(EventSystem::pointerOverUI());
    fingerMove({100, 100});
    EXPECT_FALSE(EventSystem::pointerOverUI());
    fingerMove({410, 310});
    // The lifting frame still asks at the finger (touch handlers read it in that frame).
    frameWith([](Input& in) {
        // The mouse goes to a spot off the button in the same frame, so a true answer can only
        // come from the finger's position.
        in.fingerUp(kFinger, {410, 310});
        in.mouseMove({10, 10});
    });
    EXPECT_TRUE(EventSystem::pointerOverUI());
    // One frame after the lift the pointer is the mouse at (10, 10), away from the button.
    step();
    EXPECT_EQ(events->pointerPosition(), Vec2(10, 10));
    EXPECT_FALSE(EventSystem::pointerOverUI());
    frameWith([](Input& in) { in.mouseMove({390, 290}); });
    EXPECT_TRUE(EventSystem::pointerOverUI());
}

// Uses a bare engine instead of the fixture, which would add an EventSystem.
TEST(EventSystemAbsentTest, NothingIsUnderThePointerWithoutAnEventSystem) {
    Engine engine(Engine::Config{});
    EXPECT_EQ(EventSystem::find(), nullptr);
    EXPECT_FALSE(EventSystem::pointerOverUI());
}
