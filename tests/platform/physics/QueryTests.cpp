/*
 * Exercises the Physics2D queries against colliders made by the fixture's helpers. A ray with zero
 * direction acts as a point query, and hitName reduces it to the name of the topmost object, which
 * lets the tests compare picking order as strings. Tests that move objects call step() or
 * syncTransforms() before they query again, so that the physics shapes catch up with the
 * transforms. The expectations cover draw order, object lifetime, transform changes and directed
 * rays.
 */
#include "PhysicsTest.h"

#include <gtest/gtest.h>

using QueryTest = PhysicsTest;

TEST_F(QueryTest, PointRayHitsTheContainingColliderAtThePoint) {
    box("a", {2, 3, 0});
    RaycastHit2D hit = Physics2D::raycast({2.4f, 3.4f}, {0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.object->name(), "a");
    EXPECT_EQ(&hit.collider->object(), hit.object.get());
    EXPECT_EQ(hit.point, Vec2(2.4f, 3.4f));
    // The unit box around (2, 3) ends at x = 2.5, so 2.4 is inside and 2.6 is not.
    EXPECT_FALSE(Physics2D::raycast({2.6f, 3.f}, {0, 0}));
    EXPECT_FALSE(Physics2D::raycast({-10, 0}, {0, 0}));
}

TEST_F(QueryTest, PicksTheColliderDrawnOnTop) {
    // Later names in this list are drawn above earlier ones, so Front beats Default and Default
    // beats Back.
    render_->sortingLayers().set({"Back", "Default", "Front"});
    struct Case {
        const char* what;
        std::string layerA;
        int orderA;
        float zA;
        std::string layerB;
        int orderB;
        float zB;
        const char* top;
    } cases[] = {
        {"higher layer wins over order", "Front", -5, 0, "Default", 9, 0, "a"},
        {"higher order in the layer", "Default", 1, 0, "Default", 2, 0, "b"},
        {"nearer z with equal order", "Default", 0, -1, "Default", 0, 1, "a"},
        {"layer beats z", "Back", 0, -5, "Default", 0, 5, "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoxCollider2D* a = drawnBox("a", {0, 0, c.zA}, c.layerA, c.orderA);
        // Box a spans x from -0.5 to 0.5 and b from -0.2 to 0.8, so the probe at 0.2 lies in both
        // and only the draw order can decide.
        BoxCollider2D* b = drawnBox("b", {0.3f, 0, c.zB}, c.layerB, c.orderB);
        EXPECT_EQ(hitName({0.2f, 0.1f}), c.top);
        auto all = Physics2D::OverlapPointAll({0.2f, 0.1f});
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[0]->object().name(), c.top);
        Object::destroy(&a->object());
        Object::destroy(&b->object());
        // The step completes the destruction, leaving the next case with just its own two boxes.
        step();
    }
}

TEST_F(QueryTest, UsesTheRendererOfTheParentAndSeparatesUndrawnCollidersByZ) {
    // The nail layout: a stage with the sprite, its collider on a child.
    BoxCollider2D* front = drawnBox("frontStage", {0, 0, 0}, "Default", 5);
    Object* child = Object::create("frontCollider", &front->object());
    child->addComponent<CircleCollider2D>();
    // This destroys only the box component. The stage object and its sprite renderer stay, and the
    // circle on the child takes its draw order of 5 from them.
    Object::destroy(front);
    drawnBox("back", {0, 0, 0}, "Default", 1);
    step();
    EXPECT_EQ(hitName({0.1f, 0.1f}), "frontCollider");

    // Without renderers: nearer z on top, then the one enabled later.
    box("far", {5, 0, 2});
    box("near", {5, 0, 1});
    box("near2", {5, 0, 1});
    // Both near boxes have z = 1 and beat the one at 2; between those two the later one wins.
    EXPECT_EQ(hitName({5, 0}), "near2");
}

TEST_F(QueryTest, NeverHitsInactiveDisabledOrDestroyedColliders) {
    BoxCollider2D* bottom = box("bottom", {0, 0, 1});
    BoxCollider2D* top = box("top", {0, 0, 0});
    EXPECT_EQ(hitName({0, 0}), "top");

    top->setEnabled(false);
    EXPECT_EQ(hitName({0, 0}), "bottom");
    EXPECT_FALSE(top->OverlapPoint({0, 0}));
    top->setEnabled(true);
    EXPECT_EQ(hitName({0, 0}), "top");

    Object* parent = Object::create("parent");
    top->object().setParent(parent);
    // Deactivating the parent takes the child's collider out of queries at once, without a step.
    parent->setActive(false);
    EXPECT_EQ(hitName({0, 0}), "bottom");
    parent->setActive(true);
    EXPECT_EQ(hitName({0, 0}), "top");

    Object::destroy(parent);  // still there until the end of the update phase
    // A query skips the child of a destroyed parent even before the step that finishes the
    // destruction.
    EXPECT_EQ(hitName({0, 0}), "bottom");
    step();
    Object::destroy(bottom);
    step();
    EXPECT_EQ(hitName({0, 0}), "");
    // Both colliders are gone by now, and no body may be left behind in the world.
    EXPECT_EQ(world_->bodyCount(), 0u);
}

TEST_F(QueryTest, FollowsAMovedRotatedAndScaledObject) {
    BoxCollider2D* c = box("b", {0, 0, 0}, {2, 0.5f});
    Transform& t = c->transform();

    t.setPosition({10, 0, 0});
    step();
    EXPECT_EQ(hitName({0, 0}), "");
    // The box is 2 wide, so around x = 10 it reaches from 9 to 11.
    EXPECT_EQ(hitName({10.9f, 0}), "b");

    t.setEulerAngles({0, 0, 90});  // long side now vertical
    // Pushes the new rotation into the physics world without running a whole step.
    Physics2D::syncTransforms();
    EXPECT_EQ(hitName({10, 0.9f}), "b");
    EXPECT_EQ(hitName({10.9f, 0}), "");

    t.setLocalScale({1, 3, 1});  // local y (now world x) grows to 1.5
    step();
    // The width is now 0.5 * 3 = 1.5, half of it 0.75, so the edge at 10.75 falls between the two
    // probes.
    EXPECT_EQ(hitName({10.7f, 0}), "b");
    EXPECT_EQ(hitName({10.8f, 0}), "");
    EXPECT_NEAR(c->bounds().size().x, 1.5f, 1e-4f);
    EXPECT_NEAR(c->bounds().size().y, 2.f, 1e-4f);

    // A moved parent carries the child's collider.
    Object* parent = Object::create("parent");
    // With false the local position of 10 is kept rather than the world position, so a parent at
    // -20 puts the box's centre at -10.
    c->object().setParent(parent, false);
    parent->transform().setPosition({-20, 0, 0});
    step();
    EXPECT_EQ(hitName({-20 + 10.7f, 0}), "b");

    t.setLocalScale({0, 0, 1});  // a shape scaled away is simply gone
    step();
    EXPECT_EQ(hitName({-10, 0}), "");
}

TEST_F(QueryTest, CollidersReportTheirOwnOverlapAndBounds) {
    CircleCollider2D* circle = box("x", {0, 0, 0})->object().addComponent<CircleCollider2D>();
    circle->setRadius(1);
    circle->setOffset({3, 0});
    // Radius 1 around the offset (3, 0) covers x from 2 to 4; the object's own origin is outside.
    EXPECT_TRUE(circle->OverlapPoint({3.9f, 0}));
    EXPECT_FALSE(circle->OverlapPoint({0, 0}));
    Bounds b = circle->bounds();
    EXPECT_NEAR(b.min().x, 2, 1e-4f);
    EXPECT_NEAR(b.max().y, 1, 1e-4f);
    // The box and the circle share one object, yet only the box covers the origin.
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}).size(), 1u);
    EXPECT_EQ(circle->attachedRigidbody(), nullptr);
}

TEST_F(QueryTest, DirectedRayHitsTheNearestSurfaceOrStartsInside) {
    box("near", {3, 0, 0});
    box("far", {6, 0, 0});
    RaycastHit2D hit = Physics2D::raycast({0, 0}, {2, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.object->name(), "near");
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-3f);
    // The direction's length does not scale the result: with (2, 0) the distance is still 2.5
    // world units, up to the near box's left face at 3 - 0.5.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.f, 1e-3f);
    EXPECT_FALSE(Physics2D::raycast({0, 0}, {1, 0}, 2.f)) << "too short";
    EXPECT_FALSE(Physics2D::raycast({0, 0}, {-1, 0}));

    RaycastHit2D inside = Physics2D::raycast({6, 0}, {-1, 0});
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside.object->name(), "far");
    // A ray that starts inside a collider reports that one at distance 0, although the near box
    // lies further along its path.
    EXPECT_EQ(inside.distance, 0.f);
}

TEST_F(QueryTest, HitRefsGoEmptyWhenTheColliderIsDestroyed) {
    BoxCollider2D* c = box("a", {0, 0, 0});
    RaycastHit2D hit = Physics2D::raycast({0, 0}, {0, 0});
    ASSERT_TRUE(hit);
    Object::destroy(&c->object());
    step();
    // The hit held a valid collider before, and turns false by itself once the object is
    // destroyed, so a kept result can be tested again later.
    EXPECT_FALSE(hit);
    EXPECT_FALSE(hit.object);
}

TEST_F(QueryTest, InstantiatedCopiesGetTheirOwnShape) {
    BoxCollider2D* original = box("insect", {0, 0, 0});
    original->setIsTrigger(true);
    Object* copy = Object::instantiate(original->object());
    copy->transform().setPosition({5, 0, 0});
    step();
    auto* c = copy->getComponent<BoxCollider2D>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->isTrigger());
    EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), c);
    // The copy was made at the same place and then moved; the original still answers at the
    // origin, so moving one leaves the other's shape alone.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), original);
}
