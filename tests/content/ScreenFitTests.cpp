// Every screen on every phone: what a child taps lies inside the view at each screen shape, is
// at least a fingertip across with room between neighbours, and answers the finger going down.
#include "content/PlaySceneTest.h"

#include "games/instruments/GameControllerInstruments.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

// One screen to test: the size in pixels goes to the engine, and the name only labels the case in
// a failure message.
struct Shape {
    const char* name;
    Vec2i size;
};
// Width over height runs from 1.33 to 2.37. The last entry lies just past 21:9 (2560 / 1080 =
// 2.370 against 2.333), so the suite also covers a screen slightly wider than that band. The sizes
// become test names, so no two entries may share one.
const Shape kShapes[] = {
    {"4:3 tablet", {1024, 768}},
    {"16:9", {1280, 720}},
    {"20:9 phone", {2400, 1080}},
    {"21:9 and a little more", {2560, 1080}},
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of Shape.
void PrintTo(const Shape& shape, std::ostream* os) { *os << shape.name; }

class ViewTest : public PlaySceneTest {
protected:
    /// What the main camera shows, in world units.
    Bounds view() {
        // Viewport (0, 0) is the bottom left corner and (1, 1) the top right, so the two converted
        // points span the view. It is computed afresh on each call because the camera changes with
        // the screen size.
        Camera* cam = Camera::main();
        if (!cam) return {};
        return Bounds::fromMinMax(cam->viewportToWorld({0, 0, 0}), cam->viewportToWorld({1, 1, 0}));
    }
    static bool inside(const Bounds& b, const Bounds& in) {
        // Lets art that is flush with the edge pass despite float rounding. Depth is not compared.
        constexpr float eps = 1e-3f;
        return b.min().x >= in.min().x - eps && b.min().y >= in.min().y - eps &&
               b.max().x <= in.max().x + eps && b.max().y <= in.max().y + eps;
    }
    /// Where taps hit it, as the next frame's touches see it (colliders follow their objects
    /// at the start of a frame).
    static Bounds hitArea(const Object& o) {
        Physics2D::syncTransforms();
        const auto* c = o.getComponent<Collider2D>();
        // An ASSERT cannot be used in a function that returns a value, so a missing collider is
        // recorded as a failure here and the caller goes on with empty bounds.
        EXPECT_NE(c, nullptr) << o.name();
        return c ? c->bounds() : Bounds{};
    }
};

class ScreenShapeTest : public ViewTest, public ::testing::WithParamInterface<Shape> {};

}  // namespace

TEST_P(ScreenShapeTest, EveryBackControlAndHubIconIsWhollyInTheView) {
    load(GetParam().size);
    // Each path is paired with the screen that must be open while it is measured, since the object
    // has to be active to be checked.
    std::vector<std::pair<Screen, std::string>> controls{{Screen::Opening, "Opening/PlayButton"}};
    for (Screen game : minigames()) controls.emplace_back(Screen::Hub, iconOf(game));
    for (Screen game : minigames()) controls.emplace_back(game, exitOf(game));
    for (const auto& [screen, path] : controls) {
        open(screen);
        const Object& o = find(path);
        ASSERT_TRUE(o.activeInHierarchy()) << path;
        const auto* sprite = o.getComponent<SpriteRenderer>();
        ASSERT_NE(sprite, nullptr) << path;
        // Art and touch area are checked separately: a sprite can fit while its collider sticks
        // out, and the other way round.
        EXPECT_TRUE(inside(sprite->bounds(), view())) << path;
        EXPECT_TRUE(inside(hitArea(o), view())) << path;
    }
}

TEST_P(ScreenShapeTest, TheBackButtonSitsInTheSameCornerOfEveryScreen) {
    load(GetParam().size);
    const std::vector<Screen> games = minigames();
    open(games.front());
    const Bounds first = find(exitOf(games.front())).getComponent<SpriteRenderer>()->bounds();
    // Measured from the view's top left corner (smallest x, largest y) to the sprite's bottom left
    // corner. Comparing offsets rather than positions keeps the test valid if the camera shows a
    // different part of the world on another screen.
    const Vec3 fromCorner = first.min() - Vec3(view().min().x, view().max().y, 0);
    for (Screen game : games) {
        open(game);
        const Bounds b = find(exitOf(game)).getComponent<SpriteRenderer>()->bounds();
        const Vec3 d = b.min() - Vec3(view().min().x, view().max().y, 0);
        EXPECT_NEAR(d.x, fromCorner.x, 1e-3f) << exitOf(game);
        EXPECT_NEAR(d.y, fromCorner.y, 1e-3f) << exitOf(game);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapeTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) {
                             // Gives names such as 1024x768. GoogleTest allows only letters,
                             // digits and underscores here, which rules out the spaces and colons
                             // in the names of kShapes.
                             return std::to_string(info.param.size.x) + "x" +
                                    std::to_string(info.param.size.y);
                         });

TEST_F(ViewTest, TheBackButtonFollowsTheCornerWhenTheWindowChangesShape) {
    load({1280, 720});
    open(Screen::Insects);
    const Object& exit = find(exitOf(Screen::Insects));
    const auto corner = [this] { return Vec3(view().min().x, view().max().y, 0); };
    // The offset at 1280x720 is the reference. The loop goes narrower, then wider, then back to
    // 1280x720, so an error that builds up over several changes shows in the last round.
    const Vec3 fromCorner = exit.transform().position() - corner();
    for (Vec2i size : {Vec2i(1024, 768), Vec2i(2400, 1080), Vec2i(1280, 720)}) {
        engine().setScreenSize(size);
        // The new size needs a frame to reach the camera and the button before they are measured.
        step();
        const Vec3 d = exit.transform().position() - corner();
        EXPECT_NEAR(d.x, fromCorner.x, 1e-3f) << size.x;
        EXPECT_NEAR(d.y, fromCorner.y, 1e-3f) << size.x;
        EXPECT_TRUE(inside(hitArea(exit), view())) << size.x;
    }
}

TEST_F(ViewTest, ScreensWiderThan21By9KeepTheBandAndPaintTheSides) {
    // 3840 / 1080 is 3.56, well past 21:9. At full height a 21:9 picture takes 2520 of the 3840
    // pixels, a camera rect about 0.66 wide, hence the check for less than 1 below.
    load({3840, 1080});
    open(Screen::Instruments);
    const Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_LT(cam->rect().width, 1.f);
    EXPECT_NEAR(cam->aspect(), 21.f / 9.f, 0.01f);
    EXPECT_TRUE(inside(hitArea(find(exitOf(Screen::Instruments))), view()));
}

namespace {

/// A 6-inch 2400x1080 phone: pixels per density-independent pixel (160 to the inch).
float pixelsPerDp() { return std::hypot(2400.f, 1080.f) / 6.f / 160.f; }

class TouchTargetTest : public ViewTest {
protected:
    // This size, the 1080 in dp() and the diagonal in pixelsPerDp() describe the same phone and
    // must change together.
    void SetUp() override {
        ViewTest::SetUp();
        load({2400, 1080});
    }
    /// World size in dp on this screen.
    float dp(float world) {
        const Camera* cam = Camera::main();
        // The orthographic size is half the visible height, so 1080 pixels cover twice that many
        // units. With a size of 5, a unit is 108 pixels; at about 2.74 pixels per dp that is 39
        // dp, and a target would need about 1.22 units to reach 48 dp.
        const float pixelsPerUnit = 1080.f / (2.f * cam->orthographicSize());
        return world * pixelsPerUnit / pixelsPerDp();
    }
    /// Each target is 48 dp or more both ways, and no two of a group meet.
    void expectFingerSized(const std::vector<const Object*>& group) {
        std::vector<Bounds> boxes;
        for (const Object* o : group) {
            const Bounds b = hitArea(*o);
            EXPECT_GE(dp(b.size().x), 48.f) << o->name();
            EXPECT_GE(dp(b.size().y), 48.f) << o->name();
            boxes.push_back(b);
        }
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                // The overlap of two boxes runs from lo to hi and is empty once lo passes hi on
                // either axis. Spans 0..1 and 2..3 give lo 2 and hi 1, which is apart; 0..2 and
                // 1..3 give lo 1 and hi 2, which meet. Edges that just touch count as meeting.
                const Vec3 lo = glm::max(boxes[i].min(), boxes[j].min());
                const Vec3 hi = glm::min(boxes[i].max(), boxes[j].max());
                EXPECT_TRUE(lo.x > hi.x || lo.y > hi.y)
                    << group[i]->name() << " meets " << group[j]->name();
            }
    }
};

}  // namespace

TEST_F(TouchTargetTest, HubIconsAreFingerSizedWithGaps) {
    open(Screen::Hub);
    std::vector<const Object*> icons;
    for (Screen game : minigames()) icons.push_back(&find(iconOf(game)));
    expectFingerSized(icons);
}

TEST_F(TouchTargetTest, BackButtonsAreFingerSized) {
    for (Screen game : minigames()) {
        open(game);
        // A group of one checks the size alone, as there is no pair to compare.
        expectFingerSized({&find(exitOf(game))});
    }
}

TEST_F(TouchTargetTest, InstrumentPartsAndIconsAreFingerSizedWithGaps) {
    open(Screen::Instruments);
    auto* ctl = host->child(index(Screen::Instruments))->getComponent<GameControllerInstruments>();
    ASSERT_NE(ctl, nullptr);
    for (int instrument : {GameControllerInstruments::MARACAS, GameControllerInstruments::DRUM}) {
        ctl->changeInstrument(instrument);
        // Leaves time for any motion the change starts, so that the parts are measured at rest.
        step(120);
        std::vector<const Object*> parts;
        const Object& parent = *ctl->instruments[instrument];
        for (std::size_t i = 0; i < parent.childCount(); ++i)
            if (parent.child(i)->getComponent<Collider2D>()) parts.push_back(parent.child(i));
        // Without the count, a list left empty would pass expectFingerSized unnoticed.
        ASSERT_EQ(parts.size(), 2u);
        expectFingerSized(parts);
    }
    std::vector<const Object*> icons;
    for (const auto& icon : ctl->instrumentIcons)
        if (icon && icon->object().activeInHierarchy()) icons.push_back(&icon->object());
    EXPECT_EQ(icons.size(), 2u);
    expectFingerSized(icons);
}

TEST_F(TouchTargetTest, TheDrumBodyPlaysItsSide) {
    open(Screen::Instruments);
    auto* ctl = host->child(index(Screen::Instruments))->getComponent<GameControllerInstruments>();
    ASSERT_NE(ctl, nullptr);
    ctl->changeInstrument(GameControllerInstruments::DRUM);
    step(120);
    const Object& drum = *ctl->instruments[GameControllerInstruments::DRUM];
    const Bounds body = drum.getComponent<SpriteRenderer>()->bounds();
    // Low on the body, under each pad's own art.
    for (int side = 0; side < 2; ++side) {
        const Object& pad = *drum.child(std::size_t(side));
        const Bounds padArt = pad.getComponent<SpriteRenderer>()->bounds();
        // A fifth of the way up the body: for a body from y = -2 to y = 3 this is y = -1.
        const Vec2 at{padArt.center.x, body.min().y + 0.2f * body.size().y};
        // Guards the premise: a point on the pad's own art would not show that the body below it
        // answers too.
        ASSERT_LT(at.y, padArt.min().y);
        // A ray with no direction tests just this one point, as a finger would.
        const RaycastHit2D hit = Physics2D::raycast(at, Vec2(0.f));
        EXPECT_EQ(hit.object.get(), &pad) << pad.name();
    }
}
