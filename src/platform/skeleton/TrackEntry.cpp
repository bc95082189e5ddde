/*
 * Advances one animation's clock and delivers its single completion to waiting coroutines and a
 * callback. advance reports completion once; notifyComplete then wakes the parked sequences and
 * calls onComplete. The waiter list joins the two sides: the awaiter adds ids and notifyComplete
 * empties it.
 */
#include "platform/skeleton/TrackEntry.h"

#include "platform/core/Engine.h"
#include "platform/sequence/SequenceScheduler.h"
#include "platform/skeleton/Animation.h"

#include <cmath>

namespace {
const std::string kNoName;
}

// complete_ tests the member because the parameter has been moved from by then, so animation_ must
// stay declared before complete_.
TrackEntry::TrackEntry(std::shared_ptr<const Animation> animation, int track, bool loop)
    : animation_(std::move(animation)), track_(track), loop_(loop), complete_(!animation_) {}

const std::string& TrackEntry::animationName() const {
    return animation_ ? animation_->name() : kNoName;
}

float TrackEntry::duration() const { return animation_ ? animation_->duration() : 0.f; }

bool TrackEntry::advance(float dt) {
    if (!animation_) return false;
    trackTime_ += dt;
    double d = animation_->duration();
    // With a duration of 1, a time of 2.5 wraps to 0.5; a zero duration skips fmod.
    if (loop_) {
        // Keep the time small so float precision holds over long sessions.
        if (d > 0 && trackTime_ >= d) trackTime_ = std::fmod(trackTime_, d);
        return false;
    }
    if (complete_ || trackTime_ < d) return false;
    complete_ = true;
    return true;
}

void TrackEntry::notifyComplete() {
    if (!waiters_.empty() && Engine::find()) {
        SequenceScheduler& scheduler = Engine::current().sequences();
        for (SequenceId id : waiters_) scheduler.wake(id);
    }
    // Cleared before the callback runs, and also when there is no engine to wake them.
    waiters_.clear();
    if (onComplete) onComplete();
}

void TrackEntry::CompleteAwaiter::await_suspend(std::coroutine_handle<SequencePromise> h) {
    Engine::current().sequences().parkSignal(h);
    entry->waiters_.push_back(h.promise().slot);
}
