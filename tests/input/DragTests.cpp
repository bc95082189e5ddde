// Carrying objects with one finger: the drag types, a physics body thrown on release, and what a
// second finger does.
#include "support/GameTest.h"

#include "input/DragGameObject.h"
#include "input/TouchHandlerExtended.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

#include <optional>

namespace {

class DragTest : public GameTest {
protected:
    // The camera and the global dispatcher exist before a test creates its first piece.
    void SetUp() override {
        GameTest::SetUp();
        camera();
        TouchHandlerExtended::Init();
    }

    // The collider is one unit wide and high, so a finger grabs the piece up to 0.5 from its
    // centre on either axis. The end callback stores the velocity it is given for the test to
    // inspect.
    DragGameObject* draggable(Vec2 at, bool body, DragGameObject::DragType type) {
        Object* o = Object::create("Piece");
        o->transform().setPosition(Vec3(at, 0));
        o->addComponent<BoxCollider2D>()->setSize({1, 1});
        if (body) o->addComponent<Rigidbody2D>();
        auto* drag = o->addComponent<DragGameObject>();
        drag->dragType = type;
        drag->setOnEndDragCallback([this](Vec2 v) { released = v; });
        return drag;
    }
    Vec2 at(const DragGameObject& d) const { return Vec2(d.transform().position()); }

    // Empty means that the end callback has not run, which differs from a callback that reported
    // zero velocity.
    std::optional<Vec2> released;
};

TEST_F(DragTest, PivotPutsTheObjectUnderTheFingerAndDeltaKeepsTheGrabOffset) {
    struct Case {
        DragGameObject::DragType type;
        bool body;
        Vec2 expected;
    };
    // The grab point is off centre but inside the collider. Pivot should end at (2, 1), while
    // Delta keeps the offset and ends at (2, 1) - (0.3, -0.2) = (1.7, 1.2).
    const Vec2 grab{0.3f, -0.2f};
    const Vec2 to{2.f, 1.f};
    for (const Case c : {Case{DragGameObject::DragType::Pivot, false, to},
                         Case{DragGameObject::DragType::Delta, false, to - grab},
                         Case{DragGameObject::DragType::Pivot, true, to},
                         Case{DragGameObject::DragType::Delta, true, to - grab}}) {
        // Doubling the type leaves room for the body flag, so each of the four combinations gets
        // its own trace number.
        SCOPED_TRACE(int(c.type) * 2 + int(c.body));
        DragGameObject* d = draggable({0, 0}, c.body, c.type);
        // Gravity would pull the body away before the grab and spoil the exact positions.
        if (c.body) d->getComponent<Rigidbody2D>()->setGravityScale(0.f);
        step();
        touchDown(grab);
        step();
        touchMove(to);
        step();
        step();
        EXPECT_NEAR(at(*d).x, c.expected.x, 1e-3f);
        EXPECT_NEAR(at(*d).y, c.expected.y, 1e-3f);
        touchUp(to);
        step();
        EXPECT_FALSE(d->isTouch());
        // Without a body nothing is thrown.
        EXPECT_EQ(released.has_value(), c.body);
        // The next case starts with no recorded throw and without the old piece, which would
        // otherwise lie under the same grab point.
        released.reset();
        Object::destroy(&d->object());
        step();
    }
}

TEST_F(DragTest, AThrownBodyKeepsTheLastFramesSpeedAndFallsFreeToTurn) {
    DragGameObject* d = draggable({0, 0}, true, DragGameObject::DragType::Pivot);
    auto* body = d->getComponent<Rigidbody2D>();
    // The body spins before the grab so that the checks below can tell that holding it stops the
    // rotation.
    body->setAngularVelocity(90.f);
    step();
    touchDown({0, 0});
    step();
    EXPECT_EQ(body->constraints(), Rigidbody2D::Constraints::FreezeRotation);
    EXPECT_EQ(body->angularVelocity(), 0.f);
    Vec2 finger{0, 0};
    for (int k = 0; k < 5; ++k) {
        // The finger covers the same distance in each step, so the last frame's speed is known:
        // 0.1 and 0.05 per frame at 60 frames a second give about (6, 3) units per second.
        finger += Vec2(0.1f, 0.05f);
        touchMove(finger);
        step();
    }
    touchUp(finger);
    step();
    ASSERT_TRUE(released.has_value());
    EXPECT_NEAR(released->x, 0.1f * 60.f, 0.1f);
    EXPECT_NEAR(released->y, 0.05f * 60.f, 0.1f);
    EXPECT_EQ(body->constraints(), Rigidbody2D::Constraints::None);
    EXPECT_EQ(body->bodyType(), Rigidbody2D::BodyType::Dynamic);

    // A finger that rests in the last frame throws nothing; with the speed handed to the body it
    // flies on, without it the body falls.
    body->setVelocity(*released);
    // At about 6 units per second the body covers some 3 units in this time, well beyond the 1
    // unit asked for.
    advance(0.5f);
    EXPECT_GT(at(*d).x, finger.x + 1.f);
    const Vec2 rest = at(*d);
    touchDown(rest);
    step();
    step();  // held still
    touchUp(rest);
    step();
    step();
    // released still holds the first throw of about (6, 3), so a length near zero shows that the
    // callback ran again with a new value.
    ASSERT_TRUE(released.has_value());
    EXPECT_NEAR(glm::length(*released), 0.f, 1e-3f);
    const float y = at(*d).y;
    advance(0.5f);
    EXPECT_LT(at(*d).y, y - 0.5f);
}

TEST_F(DragTest, ASecondFingerNeitherTakesNorReleasesTheObject) {
    DragGameObject* d = draggable({0, 0}, false, DragGameObject::DragType::Pivot);
    step();
    touchDown({0, 0}, 0);
    step();
    touchMove({1, 0}, 0);
    step();
    // The second finger lands exactly on the held piece, then moves away and lifts while the first
    // one rests. The piece must stay at x = 1, and the first finger must still be able to carry it
    // on to x = 2.
    touchDown({1, 0}, 1);
    step();
    touchMove({-2, 2}, 1);
    step();
    touchUp({-2, 2}, 1);
    step();
    EXPECT_TRUE(d->isTouch());
    EXPECT_NEAR(at(*d).x, 1.f, 1e-4f);
    touchMove({2, 0}, 0);
    step();
    touchUp({2, 0}, 0);
    step();
    EXPECT_FALSE(d->isTouch());
    EXPECT_NEAR(at(*d).x, 2.f, 1e-4f);
}

}  // namespace
