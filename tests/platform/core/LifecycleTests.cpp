/*
 * Steps the engine frame by frame and checks when component hooks run, using test components that
 * append to one shared log. On an active object awake and onEnable run inside addComponent, start
 * waits for a step, and destruction takes effect at the end of the update phase. The fixture
 * empties the log after the engine's set-up, so a test can compare the whole order of calls from
 * its own first action.
 */
#include "support/EngineTest.h"

#include "platform/core/Log.h"

#include <string>
#include <vector>

namespace {
// Kept outside the components, so entries such as onDestroy can still be read once their writer is
// gone.
std::vector<std::string> calls;

struct Recorder : Component {
    explicit Recorder(std::string id_ = "r") : id(std::move(id_)) {}
    std::string id;
    void awake() override { calls.push_back(id + ".awake"); }
    void onEnable() override { calls.push_back(id + ".onEnable"); }
    void start() override { calls.push_back(id + ".start"); }
    void update() override { calls.push_back(id + ".update"); }
    void lateUpdate() override { calls.push_back(id + ".lateUpdate"); }
    void onDisable() override { calls.push_back(id + ".onDisable"); }
    void onDestroy() override { calls.push_back(id + ".onDestroy"); }
};

struct Spawner : Component {
    bool spawned = false;
    bool destroyInUpdate = false;
    void update() override {
        // Without this guard every later frame would add another child and mix its hooks into the
        // log.
        if (spawned) return;
        spawned = true;
        Object* o = Object::create("child");
        o->addComponent<Recorder>("late");
        if (destroyInUpdate) Object::destroy(o);
    }
};

struct Thrower : Component {
    int updates = 0;
    void update() override {
        // Counted before the throw, so a count of 2 proves the hook was called again after its
        // first failure.
        ++updates;
        throw std::runtime_error("boom");
    }
};

class LifecycleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        calls.clear();
    }
};
}  // namespace

TEST_F(LifecycleTest, HooksRunInFrameOrderAndOnce) {
    Object* o = Object::create("o");
    o->addComponent<Recorder>();
    EXPECT_EQ(calls, (std::vector<std::string>{"r.awake", "r.onEnable"}));
    step();
    step();
    // Toggling calls onDisable and onEnable at once, outside any step, and start does not run a
    // second time.
    o->setActive(false);
    o->setActive(true);
    Object::destroy(o);
    Object::destroy(o);  // twice is harmless
    step();
    EXPECT_EQ(calls,
              (std::vector<std::string>{"r.awake", "r.onEnable", "r.start", "r.update",
                                        "r.lateUpdate", "r.update", "r.lateUpdate", "r.onDisable",
                                        "r.onEnable", "r.onDisable", "r.onDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivation) {
    Object* parent = Object::create("p");
    parent->setActive(false);
    Object* child = Object::create("c", parent);
    // Its own object is active but the parent is not, so even awake is held back until the whole
    // chain is active.
    child->addComponent<Recorder>();
    step();
    EXPECT_TRUE(calls.empty());
    parent->setActive(true);
    step();
    EXPECT_EQ(calls, (std::vector<std::string>{"r.awake", "r.onEnable", "r.start", "r.update",
                                               "r.lateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    Object* o = Object::create("spawner");
    o->addComponent<Spawner>();
    step();  // spawner starts and spawns
    EXPECT_EQ(calls, (std::vector<std::string>{"late.awake", "late.onEnable"}));
    // The child was made during the last update phase, so it sat out the rest of that frame,
    // lateUpdate included.
    step();
    EXPECT_EQ(calls, (std::vector<std::string>{"late.awake", "late.onEnable", "late.start",
                                               "late.update", "late.lateUpdate"}));
}

TEST_F(LifecycleTest, ObjectDestroyedInTheFrameItWasMadeGetsEachHookOnce) {
    Object* o = Object::create("spawner");
    o->addComponent<Spawner>()->destroyInUpdate = true;
    step();
    step();
    // The child is enabled on creation and destroyed at the end of the same phase, so start and
    // update never get a turn.
    EXPECT_EQ(calls, (std::vector<std::string>{"late.awake", "late.onEnable", "late.onDisable",
                                               "late.onDestroy"}));
}

TEST_F(LifecycleTest, DestroyingParentTakesChildrenAndEmptiesRefs) {
    Object* parent = Object::create("p");
    Object* child = Object::create("c", parent);
    Recorder* rec = child->addComponent<Recorder>();
    Ref<Object> parentRef = parent;
    Ref<Recorder> recRef = rec;
    Ref<Transform> childTransform = &child->transform();
    Object::destroy(parent);
    EXPECT_TRUE(parentRef);  // deferred to the end of the update phase
    step();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(recRef);
    EXPECT_FALSE(childTransform);
    EXPECT_EQ(calls.back(), "r.onDestroy");
}

TEST_F(LifecycleTest, ThrowingHookIsLoggedAndFrameGoesOn) {
    std::vector<std::string> errors;
    Log::setSink([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) errors.push_back(line);
    });
    Object* bad = Object::create("bad");
    Thrower* t = bad->addComponent<Thrower>();
    Object* good = Object::create("good");
    good->addComponent<Recorder>();
    step(2);
    // The sink refers to the local errors vector, so it is dropped here, ahead of the ASSERT that
    // can leave the test early.
    Log::setSink({});
    EXPECT_EQ(t->updates, 2);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "r.update"), calls.end());
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("Thrower"), std::string::npos);
    EXPECT_NE(errors[0].find("bad"), std::string::npos);
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdateButKeepsAwake) {
    Object* o = Object::create("o");
    Recorder* r = o->addComponent<Recorder>();
    r->setEnabled(false);
    step();
    // Disabling calls onDisable straight away, and the step then adds neither start nor update.
    EXPECT_EQ(calls, (std::vector<std::string>{"r.awake", "r.onEnable", "r.onDisable"}));
    r->setEnabled(true);
    step();
    EXPECT_EQ(calls.back(), "r.lateUpdate");
}
