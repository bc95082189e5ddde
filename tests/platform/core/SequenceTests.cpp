#include "support/EngineTest.h"

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/sequence/SequenceScheduler.h"

#include <memory>
#include <vector>

namespace {
struct Probe {
    std::vector<int>* log;
    ~Probe() { log->push_back(-1); }  // shows the frame was destroyed
};

struct Runner : Component {
    std::vector<int> log;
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
    advance(0.45f);
    EXPECT_EQ(runner()->log.size(), 1u);
    while (runner()->log.size() < 2) step();
    EXPECT_GE(Time::time(), 0.5);
    EXPECT_LT(Time::time(), 0.5 + kFrame);
    EXPECT_EQ(runner()->log, (std::vector<int>{1, 101}));
    step();
    EXPECT_EQ(runner()->log, (std::vector<int>{1, 101, 201, -1}));
}

TEST_F(SequenceTest, TimeScaleZeroFreezesGameTimeWaits) {
    runner()->startSequence("count", runner()->counting(1, 0.1f));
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
    EXPECT_EQ(runner()->log, (std::vector<int>{1, 2, 3, -1, -1}));  // frames freed at once
    EXPECT_FALSE(runner()->isSequenceRunning("count"));
    advance(1.1f);
    EXPECT_EQ(runner()->log, (std::vector<int>{1, 2, 3, -1, -1, 103, 203, -1}));
}

TEST_F(SequenceTest, DeactivatingOrDestroyingEndsAllSequences) {
    runner()->startSequence("a", runner()->counting(1, 1.f));
    runner()->object().setActive(false);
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
    EXPECT_TRUE(runner()->startSequence("a", runner()->counting(1, 1.f)).isNull());
    EXPECT_TRUE(runner()->log.empty() || runner()->log == std::vector<int>{});
}

TEST_F(SequenceTest, NestedSequenceRunsToItsEndFirst) {
    runner()->startSequence("outer", runner()->outer());
    EXPECT_EQ(runner()->log, std::vector<int>{1});
    step();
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
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawMin |= v == 0;
        const float f = Random::range(-1.f, 1.f);
        ASSERT_GE(f, -1.f);
        ASSERT_LE(f, 1.f);
        ASSERT_LE(glm::length(Random::insideUnitSphere()), 1.f);
    }
    EXPECT_TRUE(sawMin);
    EXPECT_EQ(Random::range(4, 4), 4);
    EXPECT_EQ(Random::range(2.f, 2.f), 2.f);
}
