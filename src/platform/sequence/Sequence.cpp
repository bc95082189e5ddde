/*
 * Connects the awaitables to the scheduler: a wait hands over its coroutine handle together with
 * what should resume it.
 */
#include "platform/sequence/Sequence.h"

#include "platform/core/Engine.h"
#include "platform/sequence/SequenceScheduler.h"

void WaitSeconds::await_suspend(std::coroutine_handle<SequencePromise> h) {
    Engine& e = Engine::current();
    const double now = realtime ? e.clock().unscaledTime : e.clock().time;
    // At time 10 a wait of 0.5 gives the deadline 10.5. The flag goes along because game time and
    // unscaled time are not interchangeable.
    e.sequences().parkTimer(h, now + seconds, realtime);
}

void NextFrame::await_suspend(std::coroutine_handle<SequencePromise> h) {
    SequenceScheduler::resuming()->parkNextFrame(h);
}

void EndOfFrame::await_suspend(std::coroutine_handle<SequencePromise> h) {
    Engine::current().sequences().parkEndOfFrame(h);
}

void WaitUntil::await_suspend(std::coroutine_handle<SequencePromise> h) {
    Engine::current().sequences().parkUntil(h, std::move(predicate));
}
