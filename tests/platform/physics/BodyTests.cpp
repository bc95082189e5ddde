/*
 * Runs rigid bodies through physics steps and checks that body and transform stay in agreement.
 * Steps write a moving body's placement to its transform, and a transform moved by game code
 * reaches the body in a step. MovePosition waits for the next fixed step, while setRotation and a
 * switch to static act at once. Overlap queries show where the collider really is, apart from what
 * the transform says.
 */
#include "PhysicsTest.h"

#include <gtest/gtest.h>

namespace {
class BodyTest : public PhysicsTest {
protected:
    /// A dynamic unit box at (x, y).
    Rigidbody2D* dropBox(Vec2 at) {
        BoxCollider2D* c = box("body", {at.x, at.y, 0});
        // The collider is there first, so the new body has to take over an existing one.
        return c->object().addComponent<Rigidbody2D>();
    }
    float y(Rigidbody2D* rb) { return rb->transform().position().y; }
};
}  // namespace

TEST_F(BodyTest, DynamicBodyFallsUnderGravityAndWritesItsTransform) {
    Rigidbody2D* rb = dropBox({0, 10});
    rb->transform().setPosition({0, 10, 3});
    advance(1.f);  // 50 steps of 0.02 s
    // The physics time really stepped, which need not be exactly the second asked for.
    const float t = engine().clock().fixedTime;
    // Stepwise integration strays from the exact curve by about g * t * step / 2, here 9.81 * 1 *
    // 0.02 / 2 = 0.098, which the tolerance of 0.15 covers.
    EXPECT_NEAR(y(rb), 10 - 0.5f * 9.81f * t * t, 0.15f);
    EXPECT_NEAR(rb->velocity().y, -9.81f * t, 0.05f);
    EXPECT_EQ(rb->transform().position().z, 3.f) << "z is the game's, not the body's";
    EXPECT_EQ(rb->position(), Vec2(rb->transform().position()));
}

TEST_F(BodyTest, GravityScaleAndKinematicBodies) {
    Rigidbody2D* floating = dropBox({0, 0});
    floating->setGravityScale(0);
    Rigidbody2D* kinematic = dropBox({5, 0});
    kinematic->setBodyType(Rigidbody2D::BodyType::Kinematic);
    kinematic->setVelocity({1, 0});
    advance(1.f);
    EXPECT_EQ(y(floating), 0.f);
    // One second at speed 1 from x 5. Gravity does not act on a kinematic body, so its y stays
    // exactly 0.
    EXPECT_NEAR(kinematic->transform().position().x, 6.f, 0.05f);
    EXPECT_EQ(y(kinematic), 0.f);
}

TEST_F(BodyTest, FallingBodyComesToRestOnAStaticBox) {
    box("floor", {0, 0, 0}, {10, 1});
    Rigidbody2D* rb = dropBox({0, 5});
    advance(3.f);
    // The floor's top is at 0.5 and the box reaches 0.5 below its centre, so it rests at 1.
    EXPECT_NEAR(y(rb), 1.f, 0.05f);
    EXPECT_NEAR(rb->velocity().y, 0.f, 0.05f);
}

TEST_F(BodyTest, MovePositionLandsWhereAskedAtTheNextStep) {
    for (auto type : {Rigidbody2D::BodyType::Dynamic, Rigidbody2D::BodyType::Kinematic,
                      Rigidbody2D::BodyType::Static}) {
        SCOPED_TRACE(static_cast<int>(type));
        Rigidbody2D* rb = dropBox({0, 0});
        rb->setBodyType(type);
        rb->MovePosition({3, 4});
        EXPECT_EQ(rb->position(), Vec2(0, 0)) << "not before the step";
        advance(0.02f);  // covers one fixed step
        EXPECT_NEAR(rb->position().x, 3.f, 1e-5f);
        EXPECT_NEAR(rb->position().y, 4.f, 1e-5f);
        EXPECT_NEAR(rb->transform().position().x, 3.f, 1e-5f);
        EXPECT_NEAR(rb->transform().position().y, 4.f, 1e-5f);
        EXPECT_EQ(Physics2D::OverlapPoint({3, 4}), rb->getComponent<Collider2D>());
        // Removed before the next type is tried, or bodies would pile up on one spot and the
        // overlap query could find an earlier one.
        Object::destroy(&rb->object());
        step();
    }
}

TEST_F(BodyTest, MovedBodyPushesWhatIsInTheWay) {
    Rigidbody2D* pusher = dropBox({0, 0});
    pusher->setBodyType(Rigidbody2D::BodyType::Kinematic);
    Rigidbody2D* pushed = dropBox({1.2f, 0});
    pushed->setGravityScale(0);
    // The pusher goes from 0 to 1 in steps of 0.05. Unit boxes touch at a distance of 1, so it
    // meets the other at about x 0.2 and has to shove it along from there.
    for (int i = 1; i <= 20; ++i) {
        pusher->MovePosition({0.05f * i, 0});
        advance(0.02f);
    }
    EXPECT_GT(pushed->transform().position().x, 1.5f);
    EXPECT_EQ(pusher->velocity(), Vec2(0, 0)) << "MovePosition leaves the velocity alone";
}

TEST_F(BodyTest, SwitchingToStaticStopsItAndBackToDynamicLetsItFall) {
    Rigidbody2D* rb = dropBox({0, 10});
    advance(0.5f);
    rb->setBodyType(Rigidbody2D::BodyType::Static);
    EXPECT_EQ(rb->velocity(), Vec2(0, 0));
    const float stopped = y(rb);
    advance(0.5f);
    EXPECT_EQ(y(rb), stopped);

    // A game-driven move of a static body (a tween) reaches the body.
    rb->transform().setPosition({2, stopped, 0});
    step();
    EXPECT_EQ(Physics2D::OverlapPoint({2, stopped}), rb->getComponent<Collider2D>());

    rb->setBodyType(Rigidbody2D::BodyType::Dynamic);
    // In 0.1 s this gives a rise of about 5 * 0.1 - 9.81 * 0.01 / 2 = 0.45, which a body still
    // static would not make.
    rb->setVelocity({0, 5});
    advance(0.1f);
    EXPECT_GT(y(rb), stopped);
}

TEST_F(BodyTest, FreezeRotationHoldsUnderATorque) {
    Rigidbody2D* frozen = dropBox({0, 0});
    // The control: it gets the same torque without the constraint, which proves the torque is
    // strong enough to turn a box.
    Rigidbody2D* free = dropBox({5, 0});
    frozen->setConstraints(Rigidbody2D::Constraints::FreezeRotation);
    for (Rigidbody2D* rb : {frozen, free}) rb->setGravityScale(0);
    for (int i = 0; i < 30; ++i) {
        frozen->addTorque(50);
        free->addTorque(50);
        step();
    }
    EXPECT_EQ(frozen->rotation(), 0.f);
    EXPECT_EQ(frozen->angularVelocity(), 0.f);
    EXPECT_EQ(frozen->transform().eulerAngles().z, 0.f);
    EXPECT_GT(free->angularVelocity(), 10.f);
    EXPECT_NE(free->transform().eulerAngles().z, 0.f);

    frozen->setConstraints(Rigidbody2D::Constraints::None);
    frozen->addTorque(50);
    step(2);
    EXPECT_GT(frozen->angularVelocity(), 0.f);
}

TEST_F(BodyTest, SetRotationTurnsBodyAndTransformAtOnce) {
    Rigidbody2D* rb = dropBox({0, 0});
    rb->setGravityScale(0);
    rb->setRotation(90);
    EXPECT_NEAR(rb->rotation(), 90.f, 1e-4f);
    EXPECT_NEAR(rb->transform().eulerAngles().z, 90.f, 1e-3f);
    // Further steps must not bring back the angle from before the call.
    step(3);
    EXPECT_NEAR(rb->rotation(), 90.f, 1e-4f);
}

TEST_F(BodyTest, SettingsMadeWhileInactiveApplyOnActivation) {
    Object* o = Object::create("later");
    o->setActive(false);
    auto* rb = o->addComponent<Rigidbody2D>();
    o->addComponent<BoxCollider2D>();
    // The object has never been active, so these settings must be remembered and applied when it
    // is activated.
    rb->setBodyType(Rigidbody2D::BodyType::Kinematic);
    rb->setVelocity({0, 2});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    o->setActive(true);
    advance(0.5f);
    // Speed 2 for 0.5 s gives a rise of 1.
    EXPECT_NEAR(rb->transform().position().y, 1.f, 0.05f);
    EXPECT_EQ(rb->getComponent<Collider2D>()->attachedRigidbody(), rb);

    // Without its rigidbody the collider stays, on a static body of its own.
    rb->setEnabled(false);
    const float at = rb->transform().position().y;
    // At its old speed the body would rise by another 1 in this time, so an unchanged y shows that
    // it no longer drives the object.
    advance(0.5f);
    EXPECT_EQ(rb->transform().position().y, at);
    EXPECT_EQ(rb->getComponent<Collider2D>()->attachedRigidbody(), nullptr);
    EXPECT_NE(Physics2D::OverlapPoint({0, at}), nullptr);
}
