#pragma once
// TrackEntry: one animation playing on one track of an AnimationState, returned by
// setAnimation. Shared: the state holds it while it is current; callers may keep it as long as
// they like (it keeps its animation's data alive).
//
// A non-looping entry completes once, in the update where its track time reaches the
// animation's duration, and then holds the last pose. A looping entry never completes. An entry
// replaced by a later setAnimation or a clear stops there without completing, so a sequence
// that awaits it stays parked until that sequence is stopped. An empty entry (what an unknown
// animation name gives) plays nothing and reads as complete from the start.
#include "platform/sequence/Sequence.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Animation;

class TrackEntry : public std::enable_shared_from_this<TrackEntry> {
public:
    using CompleteCallback = std::function<void()>;

    /// Runs once when the entry completes, during AnimationState::update (main thread).
    CompleteCallback onComplete;

    /// Prefer AnimationState::setAnimation; a null animation makes an empty entry.
    TrackEntry(std::shared_ptr<const Animation> animation, int track, bool loop);

    bool isEmpty() const { return animation_ == nullptr; }
    /// Empty for an empty entry.
    const std::string& animationName() const;
    const Animation* animation() const { return animation_.get(); }
    int track() const { return track_; }
    bool loop() const { return loop_; }
    /// Seconds played since the entry started (wrapped into the animation for looping entries).
    float trackTime() const { return static_cast<float>(trackTime_); }
    float duration() const;
    bool isComplete() const { return complete_; }

    struct CompleteAwaiter {
        std::shared_ptr<TrackEntry> entry;
        bool await_ready() const noexcept { return entry->complete_; }
        void await_suspend(std::coroutine_handle<SequencePromise> h);
        void await_resume() const noexcept {}
    };
    /// `co_await entry->waitForComplete();` resumes in the sequence phase of the frame in which
    /// the entry completed (at once when it already has).
    CompleteAwaiter waitForComplete() { return {shared_from_this()}; }

private:
    friend class AnimationState;
    /// Adds time; true when this step completed the entry.
    bool advance(float dt);
    /// Wakes the awaiting sequences, then runs onComplete.
    void notifyComplete();

    std::shared_ptr<const Animation> animation_;
    int track_;
    bool loop_;
    bool complete_;
    double trackTime_ = 0;  // double: summing frame times in float loses whole frames
    std::vector<SequenceId> waiters_;
};

using TrackEntryPtr = std::shared_ptr<TrackEntry>;
