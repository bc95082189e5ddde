#pragma once
// Runs the timed sequences of all components. Owned by the Engine; main thread only.
// Cost per frame follows the number of sequences due (timers sit in a heap), not the number alive.
// The clock is handed in by beginFrame(): waits read game and unscaled time from here.
// Owners are the starting components' handles; owners, runs and handles are all SlotIds.
#include "platform/base/SlotPool.h"
#include "platform/sequence/Sequence.h"

#include <functional>
#include <queue>
#include <string>
#include <string_view>
#include <vector>

class SequenceScheduler : public SequenceParking {
public:
    SequenceScheduler() = default;
    ~SequenceScheduler();

    /// Takes the sequence, runs its first step now. The id is null when it already finished.
    SequenceId start(SlotId owner, std::string name, Sequence sequence);
    void stop(SequenceId id);
    void stopNamed(SlotId owner, std::string_view name);
    void stopAll(SlotId owner);
    bool isRunning(SequenceId id) const;
    bool isRunningNamed(SlotId owner, std::string_view name) const;
    std::size_t countFor(SlotId owner) const;
    std::size_t aliveCount() const { return pool_.liveCount(); }

    /// The clock has advanced: parks from now on belong to this frame, and waits in seconds
    /// count from these times.
    void beginFrame(std::uint64_t frame, double gameTime, double unscaledTime);
    /// Resumes what is due in the frame begun last (frame phase 6).
    void resumeDue();
    /// Resumes end-of-frame waits (frame phase 11).
    void resumeEndOfFrame();
    double gameTime() const { return gameTime_; }
    double unscaledTime() const { return unscaledTime_; }

    // Parking, for awaitables. The handle is the innermost frame that will be resumed.
    /// Due `seconds` of game (or unscaled) time after the current time.
    void parkTimer(std::coroutine_handle<SequencePromise> h, double seconds, bool realtime);
    using SequenceParking::parkNextFrame;
    void parkEndOfFrame(std::coroutine_handle<SequencePromise> h);
    void parkUntil(std::coroutine_handle<SequencePromise> h, std::function<bool()> predicate);
    /// Parks until wake(id) is called; wake() resumes it in the next sequence phase.
    void parkSignal(std::coroutine_handle<SequencePromise> h);
    void wake(SequenceId id);
    /// Resumes a sequence parked by parkSignal now, for another system that ends its wait during
    /// its own pass (a tween's waiters run as its completion steps do). Not from inside a
    /// sequence phase; nothing for a stale id or a run that is not parked.
    void resumeNow(SequenceId id);

    /// Called with (owner, name, message) when a sequence throws; the sequence ends.
    std::function<void(SlotId, const std::string&, const std::string&)> onError;

private:
    // Same index as slots_; read when a run starts or ends and by the by-owner and by-name
    // queries. A free slot has a null `top`.
    struct SlotInfo {
        std::coroutine_handle<SequencePromise> top;
        SlotId owner;
        std::string name;
    };
    struct Timer {
        double at;
        std::uint64_t seq;    // order of parking, keeps equal times first-in first-out
        std::uint32_t index;  // the token names the run, so no generation is kept
        std::uint32_t token;
        std::uint64_t frame;
        bool operator>(const Timer& o) const { return at != o.at ? at > o.at : seq > o.seq; }
    };
    struct Polled {
        std::uint32_t index;  // the token names the run, so no generation is kept
        std::uint32_t token;
        std::function<bool()> predicate;
    };
    using TimerHeap = std::priority_queue<Timer, std::vector<Timer>, std::greater<Timer>>;

    Slot* slotOf(SequenceId id);
    const Slot* slotOf(SequenceId id) const;
    void resume(SequenceId id, std::uint32_t token);
    void resumeParked(Parked p);
    void resumeAll(const Parked* first, const Parked* last);
    void finish(std::uint32_t index);
    void destroySlot(SequenceId id);
    void resumeTimers(TimerHeap& heap, double now);

    SlotPool pool_;
    std::vector<SlotInfo> info_{1};  // same index as pool_ and slots_
    std::uint64_t frame_ = 0;
    double gameTime_ = 0;
    double unscaledTime_ = 0;
    std::uint64_t timerSeq_ = 0;
    TimerHeap gameTimers_;
    TimerHeap realTimers_;
    std::vector<Parked> due_;  // next-frame waits of this frame; see parked_
    std::size_t dueCount_ = 0;
    std::vector<Parked> endOfFrame_, woken_, scratch_;
    std::vector<Polled> polled_;
};
