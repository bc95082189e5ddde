// The engine's sequences as the browser build compiles them (no wasm tail calls, so nested
// sequences resume without symmetric transfer): a nested step that waits resumes its parent, one
// that ends at once lets the parent go on, neither kind grows the stack in a long loop, an
// exception comes out of a nested step, and stopping a run releases its frames' locals. Runs
// under Node.js.
#include "platform/sequence/SequenceScheduler.h"

#include <stdexcept>
#include <string>

#include "check.h"

namespace {

using webcheck::check;

struct Frames {
    SequenceScheduler scheduler;
    std::uint64_t frame = 0;
    void next() {
        ++frame;
        scheduler.beginFrame(frame, double(frame) / 60, double(frame) / 60);
        scheduler.resumeDue();
    }
};

Sequence child(std::string& log) {
    log += "child ";
    co_await nextFrame();
    log += "child-resumed ";
}

Sequence parent(std::string& log) {
    log += "parent ";
    co_await child(log);
    log += "parent-after ";
}

Sequence quick(int& count) {
    ++count;
    co_return;
}

Sequence waiting(int& count) {
    co_await nextFrame();
    ++count;
}

// Far more nested steps than a stack holds frames: a stack that grew with each would overflow.
constexpr int kLoop = 200000;

Sequence loopOfQuickSteps(int& count) {
    for (int i = 0; i < kLoop; ++i) co_await quick(count);
}

Sequence loopOfWaitingSteps(int& count, int steps) {
    for (int i = 0; i < steps; ++i) co_await waiting(count);
}

Sequence failing() {
    co_await nextFrame();
    throw std::runtime_error("thrown in a nested step");
}

Sequence catching(std::string& caught) {
    try {
        co_await failing();
    } catch (const std::runtime_error& error) {
        caught = error.what();
    }
}

struct Tracked {
    int* alive;
    explicit Tracked(int* counter) : alive(counter) { ++*alive; }
    ~Tracked() { --*alive; }
};

Sequence holdingChild(int* alive) {
    Tracked local(alive);
    co_await nextFrame();
}

Sequence holding(int* alive) {
    Tracked local(alive);
    co_await holdingChild(alive);
}

}  // namespace

int main() {
    const SlotId owner{1, 1};
    {
        Frames f;
        std::string log;
        f.scheduler.start(owner, "nested", parent(log));
        check(log == "parent child ", "a nested sequence runs to its first wait");
        f.next();
        check(log == "parent child child-resumed parent-after ",
              "the nested sequence's end resumes its parent");
        check(f.scheduler.aliveCount() == 0, "the run ended with its parent");
    }
    {
        Frames f;
        int count = 0;
        f.scheduler.start(owner, "quick", loopOfQuickSteps(count));
        check(count == kLoop, "a loop of nested steps that end at once runs through");
        check(f.scheduler.aliveCount() == 0, "and ends");
    }
    {
        Frames f;
        int count = 0;
        constexpr int kSteps = 2000;
        f.scheduler.start(owner, "waiting", loopOfWaitingSteps(count, kSteps));
        for (int i = 0; i < kSteps + 1; ++i) f.next();
        check(count == kSteps, "a loop of nested steps that wait goes one step a frame");
        check(f.scheduler.aliveCount() == 0, "and ends");
    }
    {
        Frames f;
        std::string caught;
        f.scheduler.start(owner, "catching", catching(caught));
        f.next();
        check(caught == "thrown in a nested step", "an exception comes out of a nested step");
    }
    {
        Frames f;
        int alive = 0;
        const SequenceId id = f.scheduler.start(owner, "holding", holding(&alive));
        check(alive == 2, "the waiting frames hold their locals");
        f.scheduler.stop(id);
        check(alive == 0, "stopping the run releases every frame's locals");
    }
    return webcheck::report("sequences");
}
