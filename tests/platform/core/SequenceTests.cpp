/*
 * Tests coroutine sequences at two levels. The first half starts them from a component in a
 * running engine and checks when their steps run, how waits follow game time and what ends them.
 * The second half drives a bare scheduler, where frame() sets the clock and then resumes what is
 * due. In both, starting a sequence runs its body at once up to the first suspension. Locals that
 * log from their destructors show when a coroutine frame is freed, in order with the other
 * entries.
 */
#include "support/EngineTest.h"

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/sequence/SequenceScheduler.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
// Built in place and not copied, as a copy would log a second -1 when it dies.
struct Probe {
    std::vector<int>* log;
    ~Probe() { log->push_back(-1); }  // shows the frame was destroyed
};

struct Runner : Component {
    std::vector<int> log;
    // Leaves a trace that tells how far it got: with id 1 a full run logs 1, 101, 201 and then -1
    // from the probe.
    Sequence counting(int id, float wait) {
        Probe probe{&log};
        log.push_back(id);
        co_await waitSeconds(wait);
        log.push_back(id + 100);
        co_await nextFrame();
        log.push_back(id + 200);
    }
    Sequence inner() {
        log.push_back(1);
        co_await nextFrame();
        log.push_back(2);
    }
    Sequence outer() {
        co_await inner();
        log.push_back(3);
    }
    Sequence stopsItself() {
        log.push_back(1);
        // The sequence is running at this moment, so its frame can't be destroyed yet; the body
        // goes on to the next co_await and ends there.
        stopSequence("self");
        co_await nextFrame();
        log.push_back(2);  // never reached
    }
    Sequence throws() {
        co_await nextFrame();
        throw std::runtime_error("bad step");
    }
    bool flag = false;
    Sequence waitsForFlag() {
        co_await waitUntil([this] { return flag; });
        log.push_back(9);
    }
};

class SequenceTest : public EngineTest {
protected:
    // Creates the component on the first call and returns the same one afterwards. The pointer is
    // not reset when the object is destroyed, so a test must not call this after that.
    Runner* runner() {
        if (!runner_) runner_ = Object::create("runner")->addComponent<Runner>();
        return runner_;
    }
    Runner* runner_ = nullptr;
};
}  // namespace

TEST_F(SequenceTest, FirstStepRunsInsideStart) {
    runner()->startSequence("count", runner()->counting(1, 0.5f));
    EXPECT_EQ(runner()->log, std::vector<int>{1});
}

TEST_F(SequenceTest, WaitSecondsUsesGameTimeThenNextFrame) {
    runner()->startSequence("count", runner()->counting(1, 0.5f));
    // Stops short of the 0.5 s wait; the loop below then goes frame by frame to catch the very
    // frame that ends it.
    advance(0.45f);
    EXPECT_EQ(runner()->log.size(), 1u);
    while (runner()->log.size() < 2) step();
    EXPECT_GE(Time::time(), 0.5);
    // The wait ends on the first frame at or past its time, so it overshoots by less than one
    // frame.
    EXPECT_LT(Time::time(), 0.5 + kFrame);
    EXPECT_EQ(runner()->log, (std::vector<int>{1, 101}));
    step();
    EXPECT_EQ(runner()->log, (std::vector<int>{1, 101, 201, -1}));
}

TEST_F(SequenceTest, TimeScaleZeroFreezesGameTimeWaits) {
    runner()->startSequence("count", runner()->counting(1, 0.1f));
    // The game clock stands still, so a full second of frames brings the 0.1 s wait no nearer to
    // its end.
    Time::setTimeScale(0);
    advance(1.f);
    EXPECT_EQ(runner()->log.size(), 1u);
    Time::setTimeScale(1);
    advance(0.2f);
    EXPECT_EQ(runner()->log[1], 101);
}

TEST_F(SequenceTest, SecondStartRunsSecondCopyAndStopEndsAll) {
    runner()->startSequence("count", runner()->counting(1, 1.f));
    runner()->startSequence("count", runner()->counting(2, 1.f));
    runner()->startSequence("other", runner()->counting(3, 1.f));
    EXPECT_EQ(runner()->runningSequenceCount(), 3u);
    runner()->stopSequence("count");
    // The two sequences named "count" give one -1 each; "other" is left waiting.
    EXPECT_EQ(runner()->log, (std::vector<int>{1, 2, 3, -1, -1}));  // frames freed at once
    EXPECT_FALSE(runner()->isSequenceRunning("count"));
    advance(1.1f);
    // Within 1.1 s the third one finishes its 1 s wait, takes one more frame and is freed.
    EXPECT_EQ(runner()->log, (std::vector<int>{1, 2, 3, -1, -1, 103, 203, -1}));
}

TEST_F(SequenceTest, DeactivatingOrDestroyingEndsAllSequences) {
    runner()->startSequence("a", runner()->counting(1, 1.f));
    runner()->object().setActive(false);
    // No step was taken, so deactivation itself frees the frame.
    EXPECT_EQ(runner()->log, (std::vector<int>{1, -1}));
    runner()->object().setActive(true);
    runner()->startSequence("b", runner()->counting(2, 1.f));
    const std::size_t alive = engine().sequences().aliveCount();
    Object::destroy(&runner()->object());
    step();
    EXPECT_EQ(engine().sequences().aliveCount(), alive - 1);
}

TEST_F(SequenceTest, StartOnInactiveObjectDoesNothing) {
    runner()->object().setActive(false);
    // The coroutine object is made for the call, but its body never starts, so not even the first
    // entry is logged.
    EXPECT_TRUE(runner()->startSequence("a", runner()->counting(1, 1.f)).isNull());
    EXPECT_TRUE(runner()->log.empty() || runner()->log == std::vector<int>{});
}

TEST_F(SequenceTest, NestedSequenceRunsToItsEndFirst) {
    runner()->startSequence("outer", runner()->outer());
    EXPECT_EQ(runner()->log, std::vector<int>{1});
    step();
    // The outer sequence goes on in the same frame in which the inner one ends, so one step logs
    // both 2 and 3.
    EXPECT_EQ(runner()->log, (std::vector<int>{1, 2, 3}));
}

TEST_F(SequenceTest, StoppingItselfEndsAtNextSuspension) {
    runner()->startSequence("self", runner()->stopsItself());
    step(2);
    EXPECT_EQ(runner()->log, std::vector<int>{1});
    EXPECT_EQ(engine().sequences().aliveCount(), 0u);
}

TEST_F(SequenceTest, ThrowingSequenceEndsAndOthersGoOn) {
    runner()->startSequence("bad", runner()->throws());
    runner()->startSequence("good", runner()->counting(1, 0.f));
    step(3);
    EXPECT_EQ(runner()->log, (std::vector<int>{1, 101, 201, -1}));
    EXPECT_EQ(engine().sequences().aliveCount(), 0u);
}

TEST_F(SequenceTest, WaitUntilChecksOncePerFrame) {
    runner()->startSequence("flag", runner()->waitsForFlag());
    step(3);
    EXPECT_TRUE(runner()->log.empty());
    // Set between frames, so the next step is the first to see the condition hold.
    runner()->flag = true;
    step();
    EXPECT_EQ(runner()->log, std::vector<int>{9});
}

TEST_F(SequenceTest, ZeroWaitResumesNextFrame) {
    runner()->startSequence("z", runner()->counting(5, 0.f));
    EXPECT_EQ(runner()->log, std::vector<int>{5});
    step();
    EXPECT_EQ(runner()->log, (std::vector<int>{5, 105}));
}

TEST_F(SequenceTest, RandomRangesHonourTheirBounds) {
    bool sawMin = false;
    // With three equally likely values, missing 0 in 2000 draws has a chance of (2/3)^2000, so the
    // sawMin check does not fail by bad luck.
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::range(0, 3);
        ASSERT_GE(v, 0);
        // The integer range leaves out its upper bound, while the float check below allows it.
        ASSERT_LT(v, 3);
        sawMin |= v == 0;
        const float f = Random::range(-1.f, 1.f);
        ASSERT_GE(f, -1.f);
        ASSERT_LE(f, 1.f);
        ASSERT_LE(glm::length(Random::insideUnitSphere()), 1.f);
    }
    EXPECT_TRUE(sawMin);
    // Equal bounds leave no integer to choose from, and the bound itself is returned.
    EXPECT_EQ(Random::range(4, 4), 4);
    EXPECT_EQ(Random::range(2.f, 2.f), 2.f);
}

// The scheduler on its own, one sequence phase per frame(), to reach the cases a frame's walk
// over its waits must survive: records gone stale, slots reused, lists growing under it.
namespace {
// Names the coroutine whose frame went, so tests can check the order in which several are freed.
struct Tally {
    std::vector<std::string>* log;
    std::string name;
    ~Tally() { log->push_back(name + " freed"); }
};

class SchedulerTest : public ::testing::Test {
protected:
    // Stands in as the owner of all sequences here; there is no engine object behind it.
    static constexpr SlotId kOwner{1, 1};

    // The clock must move before resumeDue, since a next-frame wait becomes due only once a new
    // frame has begun.
    void frame() {
        ++frameNumber_;
        scheduler.beginFrame(frameNumber_, double(frameNumber_) / 60, double(frameNumber_) / 60);
        scheduler.resumeDue();
    }
    SequenceId start(std::string name, Sequence s) {
        return scheduler.start(kOwner, std::move(name), std::move(s));
    }
    // Logs "<name> <n>" before each of its `frames` next-frame waits, then "<name> end".
    Sequence ticking(std::string name, int frames) {
        // Parameters taken by value live in the coroutine frame, so name is still valid after each
        // suspension.
        Tally tally{&log, name};
        for (int n = 0; n < frames; ++n) {
            log.push_back(name + " " + std::to_string(n));
            co_await nextFrame();
        }
        log.push_back(name + " end");
    }

    std::vector<std::string> log;  // before the scheduler, whose end frees frames that log
    SequenceScheduler scheduler;
    std::uint64_t frameNumber_ = 0;
};
}  // namespace

TEST_F(SchedulerTest, StoppedWaitStaysDeadWhenItsSlotIsReused) {
    const SequenceId a = start("a", ticking("a", 5));
    scheduler.stop(a);
    const SequenceId b = start("b", ticking("b", 5));
    EXPECT_EQ(b.index, a.index);  // the freed slot is taken again; a's wait is still listed
    frame();
    // The old wait of a points at the slot b now uses. Matched by index alone it could resume b a
    // second time in this frame; the generation in the id keeps them apart.
    EXPECT_EQ(log, (std::vector<std::string>{"a 0", "a freed", "b 0", "b 1"}));
    EXPECT_FALSE(scheduler.isRunning(a));
    EXPECT_TRUE(scheduler.isRunning(b));
}

TEST_F(SchedulerTest, WaitsResumeOncePerFrameWhateverTheRunDoesToTheLists) {
    // The first sequence stops the one due after it and starts enough new ones to grow the
    // slots and the next-frame list while the frame's waits are being walked.
    SequenceId victim;
    // The coroutine reads its captures through this lambda object, so the lambda is kept in a
    // variable that outlives the sequence. A temporary would leave it with dangling references.
    auto spawner = [&]() -> Sequence {
        co_await nextFrame();
        scheduler.stop(victim);
        for (int i = 0; i < 200; ++i) start("s", ticking("s" + std::to_string(i), 2));
        co_await nextFrame();
    };
    // Started before victim has its id, which works because the body reads victim only after its
    // first wait.
    start("spawner", spawner());
    victim = start("victim", ticking("victim", 3));
    log.clear();
    frame();
    ASSERT_EQ(log.size(), 201u);  // the victim freed, then each new one's first step only
    EXPECT_EQ(log[0], "victim freed");
    EXPECT_EQ(log[1], "s0 0");
    // The 200 new ones and the spawner itself, which waits for its second frame.
    EXPECT_EQ(scheduler.aliveCount(), 201u);
    log.clear();
    frame();  // each spawned one once, and the spawner ends
    EXPECT_EQ(log.size(), 200u);
    // The total alone could hide one sequence resumed twice and another missed, so the last one is
    // counted by name.
    EXPECT_EQ(std::count(log.begin(), log.end(), "s199 1"), 1);
    EXPECT_EQ(scheduler.aliveCount(), 200u);
    log.clear();
    frame();
    EXPECT_EQ(log.size(), 400u);  // "end" and "freed" each
    EXPECT_EQ(scheduler.aliveCount(), 0u);
}

TEST_F(SchedulerTest, WaitsStayDueAcrossFramesWithoutASequencePhase) {
    start("a", ticking("a", 3));
    scheduler.beginFrame(1, 0, 0);
    // Frame 1 passes without a resumeDue, yet its wait is not lost. In frame 2 the first resumeDue
    // logs "a 1"; the second finds nothing due, as the new wait belongs to the next frame.
    scheduler.beginFrame(2, 0, 0);
    scheduler.resumeDue();
    scheduler.resumeDue();
    EXPECT_EQ(log, (std::vector<std::string>{"a 0", "a 1"}));
}

TEST_F(SchedulerTest, StoppingANestedWaitFreesTheWholeChain) {
    auto outer = [&]() -> Sequence {
        Tally tally{&log, "outer"};
        co_await ticking("inner", 3);
        log.push_back("outer resumed");
    };
    const SequenceId id = start("outer", outer());
    frame();
    scheduler.stop(id);
    // The innermost frame goes first, and "outer resumed" is missing because the chain was
    // stopped, not finished.
    EXPECT_EQ(log, (std::vector<std::string>{"inner 0", "inner 1", "inner freed", "outer freed"}));
    // Shows that nothing left over from the stopped wait resumes a freed frame.
    frame();
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(scheduler.aliveCount(), 0u);
}

TEST_F(SchedulerTest, StopFromAStepItStartedEndsTheRunAtItsNextSuspension) {
    SequenceId self;
    auto stopper = [&]() -> Sequence {
        scheduler.stop(self);
        co_return;
    };
    auto host = [&]() -> Sequence {
        Tally tally{&log, "host"};
        co_await nextFrame();
        // The stopper's body runs inside this call, with the host still on the stack. Freeing the
        // host right away would destroy a frame in use, so the stop takes effect at its next
        // co_await.
        start("stopper", stopper());  // stops the host while it is running
        log.push_back("host still running");
        co_await nextFrame();
        log.push_back("never");
    };
    // The id arrives when the host reaches its first wait; the stopper reads it one frame later.
    self = start("host", host());
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"host still running", "host freed"}));
    EXPECT_EQ(scheduler.aliveCount(), 0u);
}

TEST_F(SchedulerTest, ThrowAfterANextFrameWaitReportsAndFreesTheSlot) {
    std::vector<std::string> errors;
    scheduler.onError = [&](SlotId, const std::string& name, const std::string& what) {
        errors.push_back(name + ": " + what);
    };
    auto throwing = [&]() -> Sequence {
        Tally tally{&log, "t"};
        co_await nextFrame();
        throw std::runtime_error("bad step");
    };
    start("t", throwing());
    start("next", ticking("next", 2));
    frame();
    EXPECT_EQ(errors, std::vector<std::string>{"t: bad step"});
    // The throw unwinds t and frees it, and the walk then carries on to "next", which was started
    // after it.
    EXPECT_EQ(log, (std::vector<std::string>{"next 0", "t freed", "next 1"}));
    EXPECT_EQ(scheduler.aliveCount(), 1u);
}

TEST_F(SchedulerTest, TwoWakesOfOneWaitResumeItOnce) {
    // A wait with no time or condition: it always suspends and parks the sequence until wake is
    // called for its id.
    struct Signal {
        SequenceScheduler* s;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<SequencePromise> h) { s->parkSignal(h); }
        void await_resume() const noexcept {}
    };
    auto waiter = [&]() -> Sequence {
        co_await Signal{&scheduler};
        log.push_back("woken");
        co_await Signal{&scheduler};
        log.push_back("woken again");
    };
    const SequenceId id = start("w", waiter());
    scheduler.wake(id);
    // A second wake for the same wait. If it were kept, it would end the second Signal too and
    // "woken again" would be logged without a wake of its own.
    scheduler.wake(id);
    frame();
    frame();
    EXPECT_EQ(log, std::vector<std::string>{"woken"});
    scheduler.wake(id);
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"woken", "woken again"}));
}
