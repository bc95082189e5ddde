#pragma once
// Owns every tween of the engine in a pool of slots and advances them once a frame, after
// sequences resume (frame phase 7). Handles (Tween) name slots by index and generation; a killed
// tween's generation moves on at once, so old handles go stale at once.
//
// Invariants: the list being walked never grows or shrinks during a pass. Tweens made during a
// pass wait in `pending_`; killed ones are only flagged and leave the list (their slot and
// callbacks freed) when the pass reaches or has passed them. Slots, lists and the free list keep
// their storage, so a steady frame allocates nothing. Main thread only.
#include "platform/base/SlotPool.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Handle.h"
#include "platform/tween/ChunkedArray.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenExtras.h"
#include "platform/tween/TweenSlot.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct Clock;

class TweenManager : public EngineSystem {
public:
    TweenManager();
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// The running engine's manager, or nullptr (no engine, or none added).
    static TweenManager* find();
    /// As find(), but throws std::logic_error when there is none.
    static TweenManager& current();

    void afterSequences() override;
    /// One pass with the clock's frame: tweens made or restarted in this clock frame wait for
    /// the next one.
    void update(const Clock& clock);

    /// Tweens not killed (paused and finished-but-kept ones included).
    std::size_t activeCount() const;
    void killAll(bool complete = false);

    // --- for Tween and the tween:: functions -------------------------------------------------
    /// A new playing tween, its handle in `out`; `target` must resolve unless `type` is None.
    /// The slot is returned for filling in.
    TweenSlot& create(Tween& out, TweenKind kind, HandleId target, TweenTargetType type,
                      float duration);
    /// The slot of a live tween, or nullptr for a null or stale handle.
    TweenSlot* slot(const Tween& t);
    const TweenSlot* slot(const Tween& t) const;
    /// The cold part of a live tween's slot, for filling in (marks it to be cleared on release).
    TweenExtras& extras(const Tween& t) {
        slots_[t.index()].set(TweenSlot::UsesExtras, true);
        return extras_[t.index()];
    }
    void restart(const Tween& t, bool includeDelay);
    /// The sequence `run` resumes once the live tween ends or dies; whether it completed goes
    /// to `*completed` while the run is alive (TweenWait).
    void addWaiter(const Tween& t, SequenceId run, bool* completed) {
        extras(t).waiters.push_back({run, completed});
    }
    /// Reads the start values now and swaps them with the given ones (Tween::from).
    void startFrom(const Tween& t);
    void kill(const Tween& t, bool complete);
    int killTarget(HandleId target, bool complete);
    int killId(std::int64_t key, bool complete);
    /// Kills every live tween (active or pending) whose slot matches.
    template <class Match>
    int killWhere(Match matches, bool complete);
    bool isTweening(HandleId target) const;
    /// Id keys: ints map to themselves, strings to interned keys above the int range.
    static std::int64_t idKey(int id) { return id; }
    std::int64_t internId(std::string_view id);
    /// The key of a string id seen before.
    std::optional<std::int64_t> findId(std::string_view id) const;

private:
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept {
            return std::hash<std::string_view>{}(s);
        }
    };

    /// The common step, kept lean: a started, playing move or scale that stays inside a
    /// restart cycle. False (and nothing done) for anything else, which step() handles.
    bool stepInsideCycle(TweenSlot& s, float dt);
    void step(TweenSlot& s, std::uint32_t i, float dt, float unscaledDt);
    /// Runs the cycle ends that `time` has passed, then applies the value at `time`.
    void advance(std::uint32_t i, void* target);
    void applyAt(TweenSlot& s, std::uint32_t i, void* target, float progress);
    bool startUp(std::uint32_t i);
    void completeNow(std::uint32_t i);
    /// Calls a callback from the slot, moved out while it runs (so it may kill or restart its
    /// own tween); exceptions are logged with the target's name.
    void invoke(std::uint32_t i, Tween::Callback TweenExtras::*which);
    void killSlot(std::uint32_t i);
    /// Wakes the sequences awaiting the tween (it ended or died).
    void wakeWaiters(std::uint32_t i);
    /// Returns a dead slot to the free list (only once no list holds it).
    void release(std::uint32_t i);
    std::string describeTarget(std::uint32_t i) const;
    void* resolve(const TweenSlot& s) const;
    bool sameRun(std::uint32_t i, std::uint32_t generation, std::uint16_t version) const;

    // A killed tween's slot is retired at once and freed once no list holds its index.
    SlotPool pool_;
    // Same index as pool_. Chunked, so a slot stays put while a setter or callback it runs makes
    // new tweens.
    ChunkedArray<TweenSlot> slots_;
    ChunkedArray<TweenExtras> extras_;
    std::vector<std::uint32_t> active_;   // walked by the pass, in creation order
    std::vector<std::uint32_t> pending_;  // made since the last pass
    std::unordered_map<std::string, std::int64_t, StringHash, std::equal_to<>> ids_;
    // Waiters of tweens that ended during the pass resume right after it, as completion steps
    // do; a tween killed outside the pass wakes its waiters for the next sequence phase.
    bool inPass_ = false;
    std::vector<SequenceId> endedInPass_;
    std::uint32_t frame_ = 0;       // clock frame of the running pass
    const Clock* clock_ = nullptr;  // the owning engine's clock, once find() or update() saw it
};
