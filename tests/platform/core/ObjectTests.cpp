/*
 * Covers the object tree: cloning, transforms, lookup, scene loads and references. Cloning copies
 * a whole subtree and redirects references that point inside it, while those pointing outside keep
 * their target. Scene loads are only requested by the call and carried out by later steps, so the
 * tests step before they look. A reference turns empty once its target is destroyed, and the
 * debug-only tests at the end check the message with which a dereference then aborts.
 */
#include "support/EngineTest.h"

#include "platform/core/Scene.h"

#include <glm/gtc/epsilon.hpp>

namespace {
// Has one reference of each kind that cloning must sort out: an object inside the subtree, one
// outside, a component, and a list that mixes both.
struct Holder : Component {
    Ref<Object> inside;
    Ref<Object> outside;
    Ref<Holder> sibling;
    std::vector<Ref<Transform>> list;
    int value = 0;
};

// Compares with a tolerance, as rotations leave small rounding errors.
bool near(Vec3 a, Vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

using ObjectTest = EngineTest;
}  // namespace

TEST_F(ObjectTest, InstantiateDeepCopiesAndRemapsInnerRefs) {
    Object* outside = Object::create("outside");
    Object* root = Object::create("root");
    Object* a = Object::create("a", root);
    Object* b = Object::create("b", a);
    Holder* h = root->addComponent<Holder>();
    Holder* hb = b->addComponent<Holder>();
    h->inside = b;
    h->outside = outside;
    h->sibling = hb;
    h->list = {&a->transform(), &outside->transform()};
    h->value = 7;

    Object* copy = Object::instantiate(*root);
    Holder* hc = copy->getComponent<Holder>();
    ASSERT_NE(hc, nullptr);
    EXPECT_EQ(hc->value, 7);
    EXPECT_EQ(hc->inside.get(), copy->findChild("a/b"));
    EXPECT_EQ(hc->outside.get(), outside);
    EXPECT_EQ(hc->sibling.get(), copy->findChild("a/b")->getComponent<Holder>());
    // List entries are remapped one by one: the first moves to the copied a, the second stays on
    // outside.
    EXPECT_EQ(hc->list[0].get(), &copy->findChild("a")->transform());
    EXPECT_EQ(hc->list[1].get(), &outside->transform());
    EXPECT_EQ(h->inside.get(), b);  // the original is untouched
}

TEST_F(ObjectTest, InstantiateAtPlacesCopyUnderParent) {
    Object* parent = Object::create("parent");
    parent->transform().setPosition({10, 0, 0});
    Object* templ = Object::create("templ");
    Object* c = Object::instantiate(*templ, {1, 2, 0}, Transform::eulerToQuat({0, 0, 90}), parent);
    EXPECT_EQ(c->parent(), parent);
    EXPECT_TRUE(near(c->transform().position(), {1, 2, 0}));
    // The position passed in is a world position, so under a parent at x 10 the local x is 1 - 10
    // = -9.
    EXPECT_TRUE(near(c->transform().localPosition(), {-9, 2, 0}));
    EXPECT_NEAR(c->transform().eulerAngles().z, 90.f, 1e-3f);
}

TEST_F(ObjectTest, TransformComposesParentChain) {
    Object* p = Object::create("p");
    p->transform().setLocalPosition({1, 0, 0});
    p->transform().setLocalEulerAngles({0, 0, 90});
    p->transform().setLocalScale({2, 2, 1});
    Object* c = Object::create("c", p);
    c->transform().setLocalPosition({1, 0, 0});
    // The parent scales first, then rotates, then moves: (1, 0) becomes (2, 0), turns to (0, 2)
    // and ends at (1, 2).
    EXPECT_TRUE(near(c->transform().position(), {1, 2, 0}));
    EXPECT_TRUE(near(c->transform().inverseTransformPoint({1, 2, 0}), {0, 0, 0}));

    c->setParent(nullptr, true);  // keeps its world placement
    EXPECT_TRUE(near(c->transform().position(), {1, 2, 0}));
    EXPECT_NEAR(c->transform().eulerAngles().z, 90.f, 1e-3f);
    // The child's own scale was 1, so to look the same without its parent it takes over the
    // parent's scale.
    EXPECT_TRUE(near(c->transform().localScale(), {2, 2, 1}));

    c->setParent(p, false);  // keeps its local values
    // The local values now pass through the parent again, which puts the child at (-3, 2, 0) in
    // the world.
    EXPECT_TRUE(near(c->transform().localPosition(), {1, 2, 0}));
}

TEST_F(ObjectTest, FindByNameAndTagSkipsInactive) {
    Object* a = Object::create("Hamster");
    a->setTag("Insect");
    Object* b = Object::create("Hamster");
    b->setTag("Insect");
    a->setActive(false);
    // The inactive a was created first, so the search has to pass over it to reach b.
    EXPECT_EQ(Object::find("Hamster"), b);
    EXPECT_EQ(Object::findObjectsWithTag("Insect").size(), 1u);
    EXPECT_EQ(Object::find("nobody"), nullptr);
}

TEST_F(ObjectTest, GetComponentsInChildrenHonoursInactive) {
    Object* root = Object::create("root");
    Object* child = Object::create("child", root);
    child->addComponent<Holder>();
    child->setActive(false);
    EXPECT_EQ(root->getComponentInChildren<Holder>(), nullptr);
    EXPECT_NE(root->getComponentInChildren<Holder>(true), nullptr);
    EXPECT_EQ(root->getComponentsInChildren<Holder>(true).size(), 1u);
}

TEST_F(ObjectTest, SceneLoadKeepsPersistentObjects) {
    int built = 0;
    engine().scenes().registerScene(1, "Play", [&](Scene&) {
        ++built;
        Object::create("fromScene");
    });
    Object* keep = Object::create("keep");
    Object::dontDestroyOnLoad(keep);
    Ref<Object> gone = Object::create("gone");
    engine().scenes().loadScene("Play");
    step();
    EXPECT_EQ(built, 1);
    EXPECT_FALSE(gone);
    EXPECT_EQ(Object::find("keep"), keep);
    EXPECT_NE(Object::find("fromScene"), nullptr);
    EXPECT_EQ(engine().scenes().activeScene()->name(), "Play");
}

TEST_F(ObjectTest, AsyncLoadReportsProgressThenSwitches) {
    engine().scenes().registerScene(2, "Next", [](Scene&) { Object::create("next"); });
    auto op = engine().scenes().loadSceneAsync(2);
    // Must leave the load unfinished, so this relies on kAsyncLoadFrames being more than 2.
    step(2);
    EXPECT_FALSE(op->isDone);
    EXPECT_GT(op->progress, 0.f);
    EXPECT_LT(op->progress, 1.f);
    step(SceneManager::kAsyncLoadFrames);
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(Object::find("next"), nullptr);
}

TEST_F(ObjectTest, AHeldAsyncLoadWaitsAtNinetyPercentUntilActivationIsAllowed) {
    engine().scenes().registerScene(2, "Next", [](Scene&) { Object::create("next"); });
    // Taken before the load, so the last check can show that the long hold ended in one activation
    // and not several.
    const auto loaded = engine().scenes().loadedCount();
    auto op = engine().scenes().loadSceneAsync(2);
    op->allowSceneActivation = false;
    // Three times the usual length, to show that progress stops at 0.9 and does not creep on.
    step(SceneManager::kAsyncLoadFrames * 3);
    EXPECT_FALSE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_EQ(Object::find("next"), nullptr);
    op->allowSceneActivation = true;
    step();
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(Object::find("next"), nullptr);
    EXPECT_EQ(engine().scenes().loadedCount(), loaded + 1);
}

#ifndef NDEBUG
using RefDeathTest = EngineTest;

TEST_F(RefDeathTest, DereferencingAGoneTargetAbortsWithItsTypeAndLastPath) {
    // In this style the child process runs the test anew from its start, so the set-up is repeated
    // there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Object* root = Object::create("root");
    Ref<Holder> holder = Object::create("child", root)->addComponent<Holder>();
    Ref<Object> object = root;
    Object::destroy(root);
    step();
    // The path still names the parent, so it must have been recorded before the tree was taken
    // apart.
    EXPECT_DEATH((void)holder->value,
                 "Ref<.*Holder> dereferenced after its object was destroyed "
                 "\\(last path 'root/child'\\)");
    EXPECT_DEATH((void)object->name(), "Ref<Object> .*last path 'root'");
    EXPECT_DEATH((void)*Ref<Object>(), "Ref<Object> dereferenced while empty");
}
#endif
