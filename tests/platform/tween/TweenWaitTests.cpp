/*
 * Tests what a sequence gets from awaiting a tween: it sleeps until the tween ends, then co_await
 * yields true if the tween completed and false if it was cut short or null. Components launch
 * their sequences from start(), the tests advance frames with step(), and the outcome is read from
 * fields the sequence wrote. Where a target is killed or outlives the wait, it is a separate
 * object from the waiting component.
 */
#include "TweenFixture.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/tween/TweenWait.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// A component whose sequence awaits one tween on another object, then notes that it went on.
struct Waiter : Component {
    // Must be set before start() runs, because run() calls it and an empty std::function throws.
    // The tests set it between addComponent and the first step.
    std::function<Tween()> make;
    Tween awaited;
    bool resumed = false;
    bool completed = false;
    void start() override { startSequence("wait", run()); }
    Sequence run() {
        // Kept in a field so a test can end this same tween while the sequence is suspended on it.
        awaited = make();
        completed = co_await awaited;
        resumed = true;
    }
};

TEST_F(TweenTest, EveryWayATweenEndsWakesItsWaiter) {
    struct Case {
        const char* name;
        bool autoKill;
        std::function<void(Tween, Object*)> end;  // null: let it run out
        bool completed;
    };
    // The expected flag tells whether the tween reached its end: kill() gives false, while
    // kill(true) completes it first and gives true.
    const std::vector<Case> cases{
        {"runs out", true, nullptr, true},
        {"runs out, kept", false, nullptr, true},
        {"killed", true, [](Tween t, Object*) { t.kill(); }, false},
        {"killed complete", true, [](Tween t, Object*) { t.kill(true); }, true},
        {"killed by target", true, [](Tween, Object* o) { tween::kill(o); }, false},
        {"target destroyed", true, [](Tween, Object* o) { Object::destroy(o); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* target = Object::create(std::string("target ") + c.name);
        auto* w = Object::create("waiter")->addComponent<Waiter>();
        w->make = [target, &c] { return tween::moveX(target, 4.f, 1.f).autoKill(c.autoKill); };
        step(10);
        EXPECT_FALSE(w->resumed);
        if (c.end) c.end(w->awaited, target);
        // A tween cut short wakes its waiter within a few frames; one left alone needs the rest of
        // its 1 second.
        step(c.end ? 5 : 60);
        EXPECT_TRUE(w->resumed);
        EXPECT_EQ(w->completed, c.completed);
    }
}

TEST_F(TweenTest, ASequenceReadsAsItsTweensOneAfterAnother) {
    // Each step starts where the one before ended, after its completion steps ran.
    struct Chain : Component {
        std::vector<std::string> log;
        float xAfterMove = 0, scaleAfterScale = 0;
        void start() override { startSequence("chain", run()); }
        Sequence run() {
            // The callback logs "moved" before the sequence resumes and logs "next", which fixes
            // the order checked below.
            co_await tween::moveX(object(), 2.f, 0.2f).onComplete([this] {
                log.push_back("moved");
            });
            log.push_back("next");
            xAfterMove = transform().position().x;
            co_await tween::scale(object(), 3.f, 0.1f);
            scaleAfterScale = transform().localScale().x;
        }
    };
    auto* chain = Object::create("chain")->addComponent<Chain>();
    step(60);
    EXPECT_EQ(chain->log, (std::vector<std::string>{"moved", "next"}));
    EXPECT_EQ(chain->xAfterMove, 2.f);
    EXPECT_EQ(chain->scaleAfterScale, 3.f);
}

TEST_F(TweenTest, AnAwaitedChainKeepsTheTimingOfACallbackChain) {
    struct CallbackChain : Component {
        void start() override {
            tween::moveX(object(), 2.f, 0.2f).onComplete([this] {
                tween::moveY(object(), 1.f, 0.1f);
            });
        }
    };
    struct Chain : Component {
        void start() override { startSequence("chain", run()); }
        Sequence run() {
            co_await tween::moveX(object(), 2.f, 0.2f);
            co_await tween::moveY(object(), 1.f, 0.1f);
        }
    };
    Object* byCallback = Object::create("by callback");
    byCallback->addComponent<CallbackChain>();
    Object* byAwait = Object::create("by await");
    byAwait->addComponent<Chain>();
    // Comparing every frame, not just the end, catches a sequence that resumes even one frame
    // late: its y would lag behind the callback's during the second move.
    for (int frame = 0; frame < 30; ++frame) {
        step();
        ASSERT_EQ(byAwait->transform().position(), byCallback->transform().position())
            << "frame " << frame;
    }
}

TEST_F(TweenTest, StoppingTheSequenceEndsTheWait) {
    Object* target = Object::create("target");
    auto* w = Object::create("waiter")->addComponent<Waiter>();
    w->make = [target] { return tween::moveX(target, 4.f, 0.5f); };
    step(5);
    // Stops only the waiting sequence. The tween runs on by itself and still brings the target to
    // x = 4.
    w->stopSequence("wait");
    step(60);  // the tween ends with nobody waiting
    EXPECT_FALSE(w->resumed);
    EXPECT_EQ(target->transform().position().x, 4.f);
}

TEST_F(TweenTest, ANullOrFinishedTweenDoesNotWait) {
    struct Now : Component {
        std::vector<bool> results;
        bool sameFrame = false;
        void start() override { startSequence("now", run()); }
        Sequence run() {
            const auto frame = [] { return Engine::current().clock().frameCount; };
            const auto before = frame();
            results.push_back(co_await Tween{});
            // Zero length, so it is over within the two frames below; autoKill(false) keeps it, so
            // the later await can still report true.
            Tween kept = tween::moveX(object(), 1.f, 0.f).autoKill(false);
            co_await nextFrame();
            co_await nextFrame();
            const auto finished = frame();
            results.push_back(co_await kept);
            // The two nextFrame() waits must account for the whole difference: if before is 7,
            // finished is 9 only when awaiting the null tween took no frame. The first half asks
            // the same of the finished tween.
            sameFrame = frame() == finished && finished == before + 2;
        }
    };
    auto* now = Object::create("now")->addComponent<Now>();
    step(5);
    EXPECT_EQ(now->results, (std::vector<bool>{false, true}));
    EXPECT_TRUE(now->sameFrame);
}

}  // namespace
