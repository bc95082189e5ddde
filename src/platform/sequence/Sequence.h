#pragma once
// Timed sequences: C++20 coroutines that a component starts by name.
//
//   Sequence Hamster::runIn() {
//       co_await waitSeconds(0.5f);          // game time
//       co_await nextFrame();
//       co_await waitUntil([this] { return ready_; });
//       co_await otherSequence();             // runs another sequence to its end, inline
//   }
//   startSequence("runIn", runIn());
//
// The first step runs inside startSequence. Sequences run on the main thread only, in the
// frame's sequence phase (endOfFrame() waits resume after rendering). Stopping a sequence
// destroys its frame, so its locals are released.
//
// Extension point: an awaitable whose await_suspend takes std::coroutine_handle<SequencePromise>
// can park the sequence on the promise's scheduler with SequenceScheduler::parkUntil (polled
// every frame) or parkSignal (woken by SequenceScheduler::wake). Downloads and animation track
// entries do so.
#include "platform/base/SlotPool.h"

#include <bit>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

/// A run of a sequence: a slot of the scheduler's pool.
using SequenceId = SlotId;

class Sequence;
class SequenceParking;

struct SequencePromise {
    SequenceId slot;  // the top-level run this frame belongs to
    SequenceParking* scheduler =
        nullptr;  // the SequenceScheduler running it; awaitables park there
    std::coroutine_handle<> continuation;  // parent frame when awaited as a nested step
    std::exception_ptr exception;
#ifdef __EMSCRIPTEN__
    bool startedInline = false;  // the parent is still inside the call that started this frame
#endif

    Sequence get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
#ifdef __EMSCRIPTEN__
        // The parent is resumed by a plain call, unless it is still inside the call that
        // started this frame (Sequence::await_suspend then lets it go on). This frame may be
        // destroyed by the time that call returns: nothing here touches it afterwards.
        void await_suspend(std::coroutine_handle<SequencePromise> h) noexcept {
            SequencePromise& p = h.promise();
            if (!p.continuation) {
                p.ranToEnd();
            } else if (!p.startedInline) {
                p.continuation.resume();
            }
        }
#else
        std::coroutine_handle<> await_suspend(std::coroutine_handle<SequencePromise> h) noexcept {
            if (auto next = h.promise().continuation) return next;
            h.promise().ranToEnd();
            return std::noop_coroutine();
        }
#endif
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }
    /// A top-level frame reached its end: tells the scheduler, which then ends the run.
    void ranToEnd() noexcept;
};

class [[nodiscard]] Sequence {
public:
    using promise_type = SequencePromise;
    using Handle = std::coroutine_handle<SequencePromise>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Sequence() { reset(); }

    bool valid() const { return bool(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a sequence runs it as a nested step of the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
#ifdef __EMSCRIPTEN__
    // Without symmetric transfer: wasm has guaranteed tail calls only with its tail-call feature,
    // which browsers before 2023 (and Safari before 18.2) lack. The nested frame runs by a plain
    // call; one that ends inside it lets the parent go on without suspending, so a loop of
    // nested steps does not grow the stack, and nesting grows it by a few calls a level.
    bool await_suspend(Handle parent) noexcept {
        SequencePromise& p = handle_.promise();
        p.slot = parent.promise().slot;
        p.scheduler = parent.promise().scheduler;
        p.continuation = parent;
        p.startedInline = true;
        handle_.resume();
        if (handle_.done()) return false;
        p.startedInline = false;  // it waits: its end resumes the parent
        return true;
    }
#else
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        handle_.promise().slot = parent.promise().slot;
        handle_.promise().scheduler = parent.promise().scheduler;
        handle_.promise().continuation = parent;
        return handle_;
    }
#endif
    void await_resume() {
        if (handle_ && handle_.promise().exception)
            std::rethrow_exception(handle_.promise().exception);
    }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

inline Sequence SequencePromise::get_return_object() {
    return Sequence(std::coroutine_handle<SequencePromise>::from_promise(*this));
}

// --- awaitables ------------------------------------------------------------------------------

struct WaitSeconds {
    float seconds;
    bool realtime = false;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<SequencePromise> h);
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    inline void await_suspend(std::coroutine_handle<SequencePromise> h);
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<SequencePromise> h);
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(std::coroutine_handle<SequencePromise> h);
    void await_resume() const noexcept {}
};

/// Resumes in the first frame whose game time is at least `seconds` after now.
inline WaitSeconds waitSeconds(float seconds) { return {seconds, false}; }
/// The same on unscaled time (ignores the time scale).
inline WaitSeconds waitSecondsRealtime(float seconds) { return {seconds, true}; }
inline NextFrame nextFrame() { return {}; }
/// Resumes after this frame has been rendered (screen capture happens there).
inline EndOfFrame endOfFrame() { return {}; }
/// Resumes in the first sequence phase where the predicate holds (checked once per frame).
inline WaitUntil waitUntil(std::function<bool()> predicate) { return {std::move(predicate)}; }

// --- the next-frame park, inline ----------------------------------------------------------------

/// The part of SequenceScheduler (its only kind) that a next-frame wait writes to. It lives here,
/// with its layout, so that the wait inlines into every sequence rather than costing a call.
class SequenceParking {
public:
    SequenceParking(const SequenceParking&) = delete;
    SequenceParking& operator=(const SequenceParking&) = delete;

protected:
    SequenceParking() = default;
    ~SequenceParking() = default;

    // Touched on every resume; 16 bytes so a frame's walk over the slots stays in cache and an
    // index scales by a shift. The top frame is kept with the scheduler's colder per-slot data.
    struct Slot {
        std::coroutine_handle<SequencePromise> current;  // where to resume
        struct Wait {
            // Bumps on every park and when the slot is freed, so it names one wait of one run: a
            // parked record whose token matches is live without a generation check.
            std::uint32_t token = 0;
            // Running while a step runs, with StopRequested or RanToEnd (the top frame finished)
            // set meanwhile. A park clears Running, so a parked slot's state is 0 and one test
            // after a resume finds both ways to end.
            std::uint32_t state = 0;
            // Side by side, so that telling a live record costs one compare.
            bool parkedAs(std::uint32_t t) const {
                return std::bit_cast<std::uint64_t>(*this) ==
                       std::bit_cast<std::uint64_t>(Wait{t, 0});
            }
        } wait;
        bool running() const { return wait.state & Running; }
        bool stopRequested() const { return wait.state & StopRequested; }
    };
    enum : std::uint32_t { Running = 1, StopRequested = 2, RanToEnd = 4 };
    struct Parked {
        std::uint32_t index;  // the token names the run, so no generation is kept
        std::uint32_t token;
    };

    /// Only a running sequence can suspend, and a running slot is alive.
    Parked park(std::coroutine_handle<SequencePromise> h) noexcept {
        const std::uint32_t index = h.promise().slot.index;
        Slot& s = slots_[index];
        s.current = h;
        s.wait.state &= ~Running;
        return {index, ++s.wait.token};
    }
    void parkNextFrame(std::coroutine_handle<SequencePromise> h) {
        Parked* at = parked_.data() + parkedCount_;
        // A tail call: nothing of the park has to outlive a call, so no register is saved for it.
        if (at == parked_.data() + parked_.size()) [[unlikely]]
            return growAndParkNextFrame(h);
        ++parkedCount_;
        // Two stores around the park's rather than one record packed in a vector register.
        at->index = h.promise().slot.index;
        at->token = park(h).token;
    }
    void growAndParkNextFrame(std::coroutine_handle<SequencePromise> h);

    std::vector<Slot> slots_{1};  // slot 0 is the null id
    // Next-frame waits, filled by count so a park stays a few stores; beginFrame swaps it with
    // the due list so both keep their storage from frame to frame.
    std::vector<Parked> parked_;
    std::size_t parkedCount_ = 0;

    friend struct NextFrame;
    friend struct SequencePromise;
};

// No test for a missing scheduler here: a frame runs only once one has set it (start() sets the
// top frame's, an awaited sequence takes its parent's), and this is the hottest park.
inline void NextFrame::await_suspend(std::coroutine_handle<SequencePromise> h) {
    h.promise().scheduler->parkNextFrame(h);
}
