#pragma once
// Awaiting a tween inside a sequence:
//
//   co_await tween::move(*hammer, target, 0.1f);   // resumes once the move has ended
//
// The sequence goes on once the tween completes, as one of its completion steps (right after the
// manager's pass, after onComplete, so the next step's tween starts on the same frame a callback's
// would), or once it dies in any other way: killed without completion steps (from code outside
// the pass: in the next sequence phase), or its target destroyed. So no sequence waits forever
// on a tween, except an endless loop nobody kills. Stopping the sequence ends the wait. A null
// or already finished tween does not wait.
#include "platform/sequence/Sequence.h"
#include "platform/tween/Tween.h"

struct TweenWait {
    Tween tween;
    bool await_ready() const { return !tween.isActive() || tween.isComplete(); }
    void await_suspend(std::coroutine_handle<SequencePromise> h);
    void await_resume() const noexcept {}
};

inline TweenWait operator co_await(Tween t) { return {t}; }
