#pragma once
// Awaiting a tween inside a sequence:
//
//   co_await tween::move(*hammer, target, 0.1f);   // resumes once the move has ended
//   const bool pressed = co_await tween::scale(pad, in, 0.2f);   // false: killed
//   if (pressed) tween::scale(pad, rest, 0.2f);                  // as a callback chain would
//
// Keep the co_await out of an if's condition: gcc 12 compiles that into a trap.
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
    bool completed = false;
    bool await_ready() {
        completed = tween.isComplete();
        return !tween.isActive() || completed;
    }
    void await_suspend(std::coroutine_handle<SequencePromise> h);
    /// True when the tween ran to its end (or was killed with completion); false when it died
    /// otherwise, or was gone already.
    bool await_resume() const noexcept { return completed; }
};

inline TweenWait operator co_await(Tween t) { return {t}; }
