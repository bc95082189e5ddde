/*
 * Sends touches and mouse presses to the touch dispatchers and compares the exact order in which
 * their receivers hear them. Listeners, list entries and callbacks write short strings to one
 * shared list, which tests clear between phases to look at one delivery at a time. Input calls
 * only set up what the next step delivers, so a step stands between an action and its check. Most
 * tests use a handler on an ordinary object, others the global dispatcher, which keeps several
 * receivers.
 */
#include "support/GameTest.h"

#include "input/TouchHandler.h"
#include "input/TouchHandlerExtended.h"
#include "input/TouchHandlerInterface.h"

#include <string>
#include <vector>

namespace {
// Shared by the fixture, the listeners and the captureless callbacks, so one sequence shows how
// the different routes interleave.
std::vector<std::string> got;

/// Records which of a dispatcher's deliveries ran, in order.
class Listener : public TouchHandlerInterface {
public:
    // The id starts each recorded string and the finger number ends it, as in receiver.began0, so
    // a test can tell both the listener and the finger apart.
    explicit Listener(std::string id = "r") : id_(std::move(id)) {}
    void onTouchBegan(int f, Vec2) override { got.push_back(id_ + ".began" + std::to_string(f)); }
    void ontouchStationary(int f, Vec2) override {
        got.push_back(id_ + ".stationary" + std::to_string(f));
    }
    void onTouchMoved(int f, Vec2) override { got.push_back(id_ + ".moved" + std::to_string(f)); }
    void onTouchEnded(int f, Vec2) override { got.push_back(id_ + ".ended" + std::to_string(f)); }
    void onTouchPressed(int f, Vec2) override {
        got.push_back(id_ + ".pressed" + std::to_string(f));
    }
    void onTouchCanceled(int f, Vec2 p) override {
        got.push_back(id_ + ".canceled" + std::to_string(f));
        // The base class gives up the finger claims on a cancel; without this call the recording
        // would hide that work and the claims would stay.
        TouchHandlerInterface::onTouchCanceled(f, p);
    }
    void start() override {}  // registration is up to each test

    // These stand for entries in the handler's lists, apart from the overridden methods above.
    // They leave out the finger number, so their strings are the same for each finger.
    void listBegan(int, Vec2) { got.push_back("list.began"); }
    void listMoved(int, Vec2) { got.push_back("list.moved"); }
    void listStationary(int, Vec2) { got.push_back("list.stationary"); }
    void listEnded(int, Vec2) { got.push_back("list.ended"); }
    void listPressed(int, Vec2) { got.push_back("list.pressed"); }
    void listCanceled(int, Vec2) { got.push_back("list.canceled"); }

private:
    std::string id_;
};

class TouchDispatchTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        got.clear();
        camera();
    }

    /// A TouchHandler whose lists, callbacks and single receiver all record.
    TouchHandler* recordingHandler() {
        Object* o = Object::create("dispatcher");
        auto* handler = o->addComponent<TouchHandler>();
        // The listener sits on the dispatcher's own object, which lets a test find it again with
        // getComponent. It serves both as the target of the list entries and as the single
        // receiver.
        auto* l = o->addComponent<Listener>("receiver");
        handler->touchBegan.add(l, &Listener::listBegan);
        handler->touchMoved.add(l, &Listener::listMoved);
        handler->touchStationary.add(l, &Listener::listStationary);
        handler->touchEnded.add(l, &Listener::listEnded);
        handler->touchPressed.add(l, &Listener::listPressed);
        handler->touchCanceled.add(l, &Listener::listCanceled);
        handler->onTouchBegan([](int, Vec2) { got.push_back("cb.began"); });
        handler->onTouchMoved([](int, Vec2) { got.push_back("cb.moved"); });
        handler->onTouchStationary([](int, Vec2) { got.push_back("cb.stationary"); });
        handler->onTouchEnded([](int, Vec2) { got.push_back("cb.ended"); });
        handler->onTouchPressed([](int, Vec2) { got.push_back("cb.pressed"); });
        handler->setTouchHandlerInterface(l);
        step();  // start the components
        got.clear();
        return handler;
    }
};
}  // namespace

// The single receiver hears began, moved and ended, but nothing while the finger rests. A callback
// runs before its list on began and after it in the other phases, and the pressed deliveries
// enclose the stationary or moved ones.
TEST_F(TouchDispatchTest, DeliveryOrderPerPhase) {
    recordingHandler();
    struct Case {
        const char* phase;
        std::function<void(GameTest&)> input;
        std::vector<std::string> expected;
    };
    auto self = this;
    // The rows form one continuous gesture and depend on their order: the finger put down by the
    // first row rests in the second, moves in the third and lifts in the last.
    const Case cases[] = {
        {"began",
         [self](GameTest&) {
             self->touchDown({1, 1});
         },
         {"cb.began", "list.began", "receiver.began0"}},
        {"stationary",
         [](GameTest&) {},
         {"list.pressed", "list.stationary", "cb.stationary", "cb.pressed"}},
        {"moved",
         [self](GameTest&) {
             self->touchMove({2, 1});
         },
         {"list.pressed", "list.moved", "cb.moved", "cb.pressed", "receiver.moved0"}},
        {"ended",
         [self](GameTest&) {
             self->touchUp({2, 1});
         },
         {"list.ended", "cb.ended", "receiver.ended0"}},
    };
    for (const Case& c : cases) {
        got.clear();
        c.input(*this);
        step();
        EXPECT_EQ(got, c.expected) << c.phase;
    }
}

TEST_F(TouchDispatchTest, CancelledTouchEndsNothingButLetsGoOfItsClaims) {
    TouchHandler* handler = recordingHandler();
    auto* claimant = handler->getComponent<Listener>();
    touchDown({1, 1});
    step();
    // The recording listener never claims a finger by itself, so the claim is made by hand, both
    // on the listener and in the shared list, to give the cancel something to release.
    claimant->actualTouchFingerId = 0;
    TouchHandlerInterface::fingerIds = {0};
    got.clear();
    touchCancel();
    step();
    // No ended handler or callback hears it, so nothing clicks; only the cancel hooks do.
    EXPECT_EQ(got, (std::vector<std::string>{"list.canceled", "receiver.canceled0"}));
    EXPECT_EQ(claimant->actualTouchFingerId, -1);
    EXPECT_TRUE(TouchHandlerInterface::fingerIds.empty());
}

// Raw finger ids 100 and 200 are reported as 0 and 1, in the order of touching. With multitouch
// off only finger 0 gets through.
TEST_F(TouchDispatchTest, MultitouchOffDropsTheSecondFinger) {
    TouchHandler* handler = recordingHandler();
    touchDown({1, 1}, 100);
    touchDown({2, 2}, 200);  // becomes finger 1
    step();
    EXPECT_EQ(got, (std::vector<std::string>{"cb.began", "list.began", "receiver.began0"}));
    // The filter is applied when something is delivered, so finger 1 gets its end reported
    // although its beginning was dropped.
    handler->multitouch = true;
    got.clear();
    touchUp({1, 1}, 100);
    touchUp({2, 2}, 200);
    step();
    EXPECT_EQ(got, (std::vector<std::string>{"list.ended", "cb.ended", "receiver.ended0",
                                             "list.ended", "cb.ended", "receiver.ended1"}));
}

TEST_F(TouchDispatchTest, InactiveOrDisabledDispatcherDeliversNothing) {
    TouchHandler* handler = recordingHandler();
    // The two switches are tested one after the other: the touch begins while the object is
    // inactive, then rests while the component is disabled. No step runs with both on, so nothing
    // may be recorded.
    handler->SetActive(false);
    touchDown({1, 1});
    step();
    handler->SetActive(true);
    handler->setEnabled(false);
    step();
    EXPECT_TRUE(got.empty());
}

TEST_F(TouchDispatchTest, HandlerAddedDuringDeliveryTakesEffectNextDelivery) {
    Object* o = Object::create("dispatcher");
    auto* handler = o->addComponent<TouchHandler>();
    auto* l = o->addComponent<Listener>();
    Ref<TouchHandler> h(handler);
    // A lambda has no object and method pair to be known by, so its key is given explicitly.
    handler->touchBegan.add(TouchHandlerList::Key{&got, {}}, [h, l](int, Vec2) {
        got.push_back("adder");
        h->touchBegan.add(l, &Listener::listBegan);
    });
    step();
    touchDown({0, 0});
    step();
    EXPECT_EQ(got, std::vector<std::string>{"adder"});
    got.clear();
    touchUp({0, 0});
    step();
    // The adder runs again on this press and adds once more, but that addition does not show in
    // the same delivery, so list.began appears once.
    touchDown({0, 0});
    step();
    EXPECT_EQ(got, (std::vector<std::string>{"adder", "list.began"}));
}

TEST_F(TouchDispatchTest, ReceiverRegisteredTwiceHearsTwiceAndOneDestructionRemovesOne) {
    TouchHandlerExtended::Init();
    step();
    TouchHandlerExtended& global = *TouchHandlerExtended::instance;
    Object* a = Object::create("a");
    auto* twice = a->addComponent<Listener>("twice");
    // The listener's start does nothing, so these two calls account for both of its entries, and
    // it hears each touch twice, ahead of the receiver registered later.
    global.setTouchHandlerInterface(twice);
    global.setTouchHandlerInterface(twice);
    Object* b = Object::create("b");
    auto* other = b->addComponent<Listener>("other");
    global.setTouchHandlerInterface(other);
    step();
    touchDown({0, 0});
    step();
    EXPECT_EQ(got, (std::vector<std::string>{"twice.began0", "twice.began0", "other.began0"}));
    // One removal takes out a single entry: the listener still hears the end of the touch, but
    // once.
    global.removeTouchHandlerInterface(twice);
    got.clear();
    touchUp({0, 0});
    step();
    EXPECT_EQ(got, (std::vector<std::string>{"twice.ended0", "other.ended0"}));
}

TEST_F(TouchDispatchTest, SecondGlobalDispatcherDestroysItsOwnObject) {
    TouchHandlerExtended::Init();
    TouchHandlerExtended* first = TouchHandlerExtended::instance.get();
    // The reference turns false once its object is destroyed, which is how the test sees that the
    // newcomer removed its whole object and left the first instance in place.
    Ref<Object> second = Object::create("second");
    second->addComponent<TouchHandlerExtended>();
    step();
    EXPECT_FALSE(second);
    EXPECT_EQ(TouchHandlerExtended::instance.get(), first);
    TouchHandlerExtended::Init();  // a live instance: nothing new
    step();
    EXPECT_EQ(TouchHandlerExtended::instance.get(), first);
}

// The mouse reports as finger 10. Its first frame can deliver began together with moved or
// stationary, depending on whether the pointer has changed place since the last known position,
// whereas a touch delivers began alone.
TEST_F(TouchDispatchTest, MouseStandsInForFingerTenOnTheDesktop) {
    engine().input().setDesktopDevelopment(true);
    recordingHandler()->multitouch = false;  // the mouse is not filtered as a touch
    mouseDown({1, 1});
    step();
    EXPECT_EQ(got, (std::vector<std::string>{"cb.began", "list.began", "receiver.began10",
                                             "list.pressed", "list.moved", "cb.moved", "cb.pressed",
                                             "receiver.moved10"}));
    got.clear();
    step();  // held still: stationary
    EXPECT_EQ(got, (std::vector<std::string>{"list.pressed", "list.stationary", "cb.stationary",
                                             "cb.pressed"}));
    got.clear();
    // The frame of the release delivers only the end, with no pressed before it.
    mouseUp({1, 1});
    step();
    EXPECT_EQ(got, (std::vector<std::string>{"list.ended", "cb.ended", "receiver.ended10"}));
    got.clear();
    mouseDown({1, 1});  // where the last drag ended: stationary on the first frame
    step();
    EXPECT_EQ(
        got, (std::vector<std::string>{"cb.began", "list.began", "receiver.began10", "list.pressed",
                                       "list.stationary", "cb.stationary", "cb.pressed"}));
}
