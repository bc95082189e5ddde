#pragma once
// Runs the timed sequences of all components. Owned by the Engine; main thread only.
// Cost per frame follows the number of sequences due (timers sit in a heap), not the number alive.
#include "platform/core/Handle.h"
#include "platform/sequence/Sequence.h"

#include <functional>
#include <queue>
#include <string>
#include <string_view>
#include <vector>

class SequenceScheduler {
public:
    SequenceScheduler() = default;
    ~SequenceScheduler();
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    /// Takes the sequence, runs its first step now. The id is null when it already finished.
    SequenceId start(HandleId owner, std::string name, Sequence sequence);
    void stop(SequenceId id);
    void stopNamed(HandleId owner, std::string_view name);
    void stopAll(HandleId owner);
    bool isRunning(SequenceId id) const;
    bool isRunningNamed(HandleId owner, std::string_view name) const;
    std::size_t countFor(HandleId owner) const;
    std::size_t aliveCount() const { return alive_; }

    /// The frame number that parks from now on belong to (set when the clock advances).
    void beginFrame(std::uint64_t frame);
    /// Resumes what is due at this game/unscaled time in this frame (frame phase 6).
    void resumeDue(double gameTime, double unscaledTime, std::uint64_t frame);
    /// Resumes end-of-frame waits (frame phase 11).
    void resumeEndOfFrame(std::uint64_t frame);

    // Parking, for awaitables. The handle is the innermost frame that will be resumed.
    void parkTimer(std::coroutine_handle<SequencePromise> h, double at, bool realtime);
    void parkNextFrame(std::coroutine_handle<SequencePromise> h);
    void parkEndOfFrame(std::coroutine_handle<SequencePromise> h);
    void parkUntil(std::coroutine_handle<SequencePromise> h, std::function<bool()> predicate);
    /// Parks until wake(id) is called; wake() resumes it in the next sequence phase.
    void parkSignal(std::coroutine_handle<SequencePromise> h);
    void wake(SequenceId id);

    /// The scheduler running a sequence step right now, or null.
    static SequenceScheduler* resuming() { return resuming_; }

    /// Called with (owner, name, message) when a sequence throws; the sequence ends.
    std::function<void(HandleId, const std::string&, const std::string&)> onError;

private:
    // Touched on every resume; 32 bytes so a frame's walk over the slots stays in cache.
    struct Slot {
        std::coroutine_handle<SequencePromise> top;
        std::coroutine_handle<SequencePromise> current;  // where to resume
        std::uint32_t generation = 1;
        std::uint32_t waitToken = 0;  // bumps on every park, so stale wake-ups are ignored
        bool alive = false;
        bool running = false;
        bool stopRequested = false;
    };
    // Only the by-owner and by-name queries look here; same index as slots_.
    struct SlotInfo {
        HandleId owner;
        std::string name;
    };
    struct Timer {
        double at;
        std::uint64_t seq;  // order of parking, keeps equal times first-in first-out
        SequenceId id;
        std::uint32_t token;
        std::uint64_t frame;
        bool operator>(const Timer& o) const { return at != o.at ? at > o.at : seq > o.seq; }
    };
    struct Parked {
        SequenceId id;
        std::uint32_t token;
        std::uint64_t frame;
    };
    struct Polled {
        SequenceId id;
        std::uint32_t token;
        std::function<bool()> predicate;
    };
    using TimerHeap = std::priority_queue<Timer, std::vector<Timer>, std::greater<Timer>>;

    Slot* slotOf(SequenceId id);
    const Slot* slotOf(SequenceId id) const;
    Parked park(std::coroutine_handle<SequencePromise> h);
    void resume(SequenceId id, std::uint32_t token);
    void finish(SequenceId id);
    void destroySlot(SequenceId id);
    void resumeTimers(TimerHeap& heap, double now);

    static SequenceScheduler* resuming_;
    std::vector<Slot> slots_{1};  // slot 0 is the null id
    std::vector<SlotInfo> info_{1};
    std::vector<std::uint32_t> free_;
    std::size_t alive_ = 0;
    std::uint64_t frame_ = 0;
    std::uint64_t timerSeq_ = 0;
    TimerHeap gameTimers_;
    TimerHeap realTimers_;
    std::vector<Parked> nextFrame_, endOfFrame_, woken_, scratch_, list_;
    std::vector<Polled> polled_, polledScratch_;
};
