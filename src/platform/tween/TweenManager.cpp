/*
 * Steps all running tweens once a frame and carries out their start, loops, callbacks, completion
 * and killing. A new tween waits in pending_ until the next update moves it to active_, and a
 * tween leaves that list only when a pass finds it no longer live and releases its slot. Within a
 * pass, stepInsideCycle handles the plain case, while step deals with delays, capture and failures
 * and passes the end of a cycle to advance. Callbacks may kill, restart or create tweens at that
 * point, so generation and version are checked again after each one. Sequences awaiting a tween
 * are woken through the scheduler, and never in the middle of the walk.
 */
#include "platform/tween/TweenManager.h"

#include "platform/tween/TweenWait.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/sequence/SequenceScheduler.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {
// Summed frame times drift by a few ulps; a cycle this close to its end counts as ended.
constexpr float kEpsilon = 1e-5f;
// A very short looping tween must not stall a frame: past this many cycle ends in one step, the
// rest of the time is folded into the cycle.
constexpr int kMaxCyclesPerStep = 1000;
// String ids live above every int id.
constexpr std::int64_t kStringIdBase = std::int64_t(1) << 40;

// Narrowed to 32 bits exactly as update narrows frame_, because the two are compared for equality
// through bornFrame. Without an engine it reads as frame 0.
std::uint32_t engineFrame() {
    return Engine::find() ? static_cast<std::uint32_t>(Engine::current().clock().frameCount) : 0;
}

// A zero duration reads as finished, which also avoids dividing by zero.
float progressOf(const TweenSlot& s) { return s.duration > 0.f ? s.time / s.duration : 1.f; }
}  // namespace

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

// Gives nullptr both without an engine and without a manager in it; current() turns either case
// into a throw. Each lookup also points clock_ at the engine's clock, so a tween made before the
// first update still gets the right bornFrame.
TweenManager* TweenManager::find() {
    if (!Engine::find()) return nullptr;
    Engine& engine = Engine::current();
    TweenManager* m = engine.findSystem<TweenManager>();
    if (m) m->clock_ = &engine.clock();
    return m;
}

TweenManager& TweenManager::current() {
    if (TweenManager* m = find()) return *m;
    throw std::logic_error(
        "no TweenManager: add one with engine.addSystem(std::make_unique<TweenManager>())");
}

void TweenManager::afterSequences() { update(Engine::current().clock()); }

void TweenManager::update(const Clock& clock) {
    clock_ = &clock;
    frame_ = static_cast<std::uint32_t>(clock.frameCount);
    active_.insert(active_.end(), pending_.begin(), pending_.end());
    pending_.clear();
    inPass_ = true;
    // active_ keeps its size and storage for the whole pass (see the header's invariants); the
    // pass packs the survivors to its front as it goes, then drops the tail.
    const std::size_t n = active_.size();
    // kept never passes k, so writing a survivor to the front can't overwrite an index that is
    // still to be visited.
    std::size_t kept = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint32_t i = active_[k];
        TweenSlot& s = slots_[i];
        // When the short path declines it has changed nothing in the slot, so step can start over
        // with the same delta time.
        if (!stepInsideCycle(s, clock.deltaTime)) {
            step(s, i, clock.deltaTime, clock.unscaledDeltaTime);
        }
        // Tested after stepping, so it catches tweens that ended just now as well as those killed
        // between frames or by another tween's callback earlier in this pass.
        if (s.has(TweenSlot::Live)) {
            active_[kept++] = i;
        } else {
            release(i);
        }
    }
    active_.resize(kept);
    // Must come before the runs are resumed: wakeWaiters then stops appending to endedInPass_,
    // which the loop below is walking.
    inPass_ = false;
    // Out of the pass now, so what these runs end or kill wakes for the next phase instead.
    if (Engine* engine = Engine::find(); engine && !endedInPass_.empty()) {
        for (SequenceId run : endedInPass_) engine->sequences().resumeNow(run);
    }
    endedInPass_.clear();
}

// Frees the index for reuse. Only the pass does this, at the moment it drops the index from
// active_; freeing it in killSlot would let a new tween take a slot that the list still names for
// the old one.
void TweenManager::release(std::uint32_t i) {
    if (slots_[i].has(TweenSlot::UsesExtras)) extras_[i].clear();
    pool_.free(i);
}

// Sets up a slot with its defaults and queues it. The returned slot is for the caller to fill in
// the start and end data, and out receives the handle.
TweenSlot& TweenManager::create(Tween& out, TweenKind kind, HandleId target, TweenTargetType type,
                                float duration) {
    const SlotId id = pool_.acquire();
    const std::uint32_t i = id.index;
    // Both arrays grow together, so one index is valid in each.
    while (slots_.size() <= i) {
        slots_.grow();
        extras_.grow();
    }
    TweenSlot& s = slots_[i];
    s = TweenSlot{};
    s.kind = kind;
    s.target = target;
    s.targetType = type;
    // A negative, infinite or NaN duration becomes 0, so such a tween reaches its end in its first
    // step.
    s.duration = std::isfinite(duration) ? std::max(duration, 0.f) : 0.f;
    s.flags = TweenSlot::Live | TweenSlot::Playing | TweenSlot::AutoKill;
    // step skips a tween whose bornFrame is the current frame, so it doesn't consume time that
    // passed before it was made.
    s.bornFrame = clock_ ? static_cast<std::uint32_t>(clock_->frameCount) : engineFrame();
    if (kind == TweenKind::ShakePosition || kind == TweenKind::ShakeRotation) s.ease = Ease::Linear;
    // Goes to pending_ even outside a pass, since active_ must not grow while update walks it.
    pending_.push_back(i);
    out = Tween(id);
    return s;
}

TweenSlot* TweenManager::slot(const Tween& t) {
    // Killing retires the slot, so a live generation means a Live slot.
    return pool_.live(t.index(), t.generation()) ? &slots_[t.index()] : nullptr;
}

const TweenSlot* TweenManager::slot(const Tween& t) const {
    return const_cast<TweenManager*>(this)->slot(t);
}

// Null means either that the tween has no target or that the target was destroyed. Callers tell
// the two apart by targetType, and only the second case kills the tween.
void* TweenManager::resolve(const TweenSlot& s) const {
    return s.targetType == TweenTargetType::None ? nullptr : HandleTable::resolve(s.target);
}

// A kill changes the generation and a restart changes the version, so this is false after either.
// advance relies on it to stop working on a cycle that a callback has made obsolete.
bool TweenManager::sameRun(std::uint32_t i, std::uint32_t generation, std::uint16_t version) const {
    return pool_.live(i, generation) && slots_[i].version == version;
}

// Makes existing handles stale at once but leaves the index listed until the pass releases it. The
// Complete flag is left alone, as wakeWaiters reads it to tell an ended tween from one that was
// cut short. A second call does nothing.
void TweenManager::killSlot(std::uint32_t i) {
    TweenSlot& s = slots_[i];
    if (!s.has(TweenSlot::Live)) return;
    s.set(TweenSlot::Live, false);
    s.set(TweenSlot::Playing, false);
    pool_.retire(i, pool_.generation(i));
    wakeWaiters(i);
}

void TweenManager::wakeWaiters(std::uint32_t i) {
    if (!slots_[i].has(TweenSlot::UsesExtras) || extras_[i].waiters.empty()) return;
    Engine* engine = Engine::find();
    const bool completed = slots_[i].has(TweenSlot::Complete);
    for (const TweenExtras::Waiter& w : extras_[i].waiters) {
        // A parked run's frame, and the awaiter in it, live as long as the run.
        if (!engine || !engine->sequences().isRunning(w.run)) continue;
        *w.completed = completed;
        // Inside a pass the runs are only collected, and update resumes them once the walk is
        // over.
        if (inPass_) {
            endedInPass_.push_back(w.run);
        } else {
            engine->sequences().wake(w.run);
        }
    }
    // A finished tween with auto-kill off can be killed later; emptying the list keeps that from
    // waking the same runs again.
    extras_[i].waiters.clear();
}

// Parks the run first, then leaves its id and the address of this awaiter's flag with the tween.
// wakeWaiters writes the outcome there before the run goes on.
void TweenWait::await_suspend(std::coroutine_handle<SequencePromise> h) {
    Engine::current().sequences().parkSignal(h);
    TweenManager::current().addWaiter(tween, h.promise().slot, &completed);
}

// The short path for a plain move or scale that stays within its cycle. Callbacks need no check
// here, because they run only when a cycle ends.
bool TweenManager::stepInsideCycle(TweenSlot& s, float dt) {
    constexpr std::uint16_t mask = TweenSlot::Live | TweenSlot::Playing | TweenSlot::Complete |
                                   TweenSlot::Started | TweenSlot::Unscaled | TweenSlot::Snapping;
    constexpr std::uint16_t plain = TweenSlot::Live | TweenSlot::Playing | TweenSlot::Started;
    // Live, Playing and Started must be set and the other masked flags clear; Unscaled is among
    // those because dt is scaled time. The kind test depends on the order of TweenKind: a kind
    // placed before Scale would come through here and have its target cast to Object.
    if ((s.flags & mask) != plain || s.bornFrame == frame_ || s.kind > TweenKind::Scale ||
        s.loopType != LoopType::Restart || s.delayLeft > 0.f) {
        return false;
    }
    const float time = s.time + dt;
    // Written as a negation so that a NaN time also goes to step. The new time is stored only once
    // the target has resolved, otherwise step would add dt twice.
    if (!(time < s.duration - kEpsilon)) return false;
    void* target = HandleTable::resolve(s.target);  // moves and scales always have an object
    if (!target) return false;
    s.time = time;
    s.applyToTransform(static_cast<Object*>(target)->transform(),
                       evaluateEase(s.ease, time / s.duration));
    return true;
}

void TweenManager::step(TweenSlot& s, std::uint32_t i, float dt, float unscaledDt) {
    constexpr std::uint16_t running = TweenSlot::Live | TweenSlot::Playing;
    if ((s.flags & (running | TweenSlot::Complete)) != running || s.bornFrame == frame_) return;
    void* target = resolve(s);
    if (!target && s.targetType != TweenTargetType::None) {
        killSlot(i);  // the target is gone: die quietly
        return;
    }
    float d = s.has(TweenSlot::Unscaled) ? unscaledDt : dt;
    if (s.delayLeft > 0.f) {
        s.delayLeft -= d;
        if (s.delayLeft > kEpsilon) return;
        // Time left over from the delay counts towards the tween: with 0.1 s of delay left and a
        // step of 0.25 s, delayLeft becomes -0.15 and the tween starts with 0.15 s played.
        d = std::max(0.f, -s.delayLeft);
        s.delayLeft = 0.f;
    }
    try {
        // Capturing here, after the delay, makes the start values those the target has when the
        // tween really begins.
        if (!s.has(TweenSlot::Started)) s.capture(extras_[i], target);
        s.time += d;
        if (s.time < s.duration - kEpsilon) {
            applyAt(s, i, target, s.time / s.duration);
        } else {
            advance(i, target);  // a cycle ends
        }
    } catch (const std::exception& e) {
        // A getter, setter or colour target that throws would throw every frame: stop it.
        Log::error("tween on {} failed: {}", describeTarget(i), e.what());
        killSlot(i);
    } catch (...) {
        Log::error("tween on {} failed", describeTarget(i));
        killSlot(i);
    }
}

// Turns progress within the current cycle into a value, with completedLoops deciding direction and
// offset. Callers must therefore apply a cycle's end before they count that cycle.
void TweenManager::applyAt(TweenSlot& s, std::uint32_t i, void* target, float progress) {
    if (s.loopType == LoopType::Restart && s.plainTransform()) {
        s.applyToTransform(static_cast<Object*>(target)->transform(),
                           evaluateEase(s.ease, progress));
        return;
    }
    // With one cycle done, progress 0.25 is eased as 0.75, so the way back retraces the same curve
    // in reverse.
    const bool backwards = s.loopType == LoopType::Yoyo && (s.completedLoops & 1) != 0;
    const float f = evaluateEase(s.ease, backwards ? 1.f - progress : progress);
    // The number of whole changes to add beneath the current one: in the third incremental cycle
    // base is 2.
    const float base = s.loopType == LoopType::Incremental ? float(s.completedLoops) : 0.f;
    if (base == 0.f && s.plainTransform()) {
        s.applyToTransform(static_cast<Object*>(target)->transform(), f);
    } else {
        s.apply(extras_[i], target, f, base);
    }
}

void TweenManager::advance(std::uint32_t i, void* target) {
    // Leaves the same state as the last cycle in the loop below, without the checks that callbacks
    // make necessary. Very short durations are left to the loop.
    if (TweenSlot& s = slots_[i]; !s.has(TweenSlot::UsesExtras) && s.duration > kEpsilon &&
                                  s.loops >= 0 && s.completedLoops + 1 >= s.loops) {
        // The common end: the last cycle of a tween without callbacks.
        applyAt(s, i, target, 1.f);
        ++s.completedLoops;
        s.time = s.duration;
        s.set(TweenSlot::Complete, true);
        s.set(TweenSlot::Playing, false);
        if (s.has(TweenSlot::AutoKill)) killSlot(i);
        return;
    }
    const std::uint32_t generation = pool_.generation(i);
    const std::uint16_t version = slots_[i].version;
    for (int cycles = 0;; ++cycles) {
        {
            TweenSlot& s = slots_[i];
            if (s.time < s.duration - kEpsilon) {
                applyAt(slots_[i], i, target, progressOf(s));
                return;
            }
            if (cycles >= kMaxCyclesPerStep) {
                // Whole cycles dropped here are neither counted nor reported to onStepComplete.
                // With a duration of 0.0001 s and a step of 0.25 s, roughly 1000 of 2500 cycles
                // are counted.
                if (s.duration > 0.f) s.time = std::fmod(s.time, s.duration);
                applyAt(slots_[i], i, target, progressOf(s));
                return;
            }
        }
        applyAt(slots_[i], i, target, 1.f);
        TweenSlot& s = slots_[i];
        ++s.completedLoops;
        const bool last = s.loops >= 0 && s.completedLoops >= s.loops;
        if (last) {
            s.set(TweenSlot::Complete, true);
            s.set(TweenSlot::Playing, false);
            s.time = s.duration;
        } else {
            // The overshoot carries into the next cycle. With a duration of 0.5 and a time of 1.2,
            // two cycles end (1.2 to 0.7 to 0.2) and the next pass of the loop applies progress
            // 0.4, if enough loops remain.
            s.time = std::max(0.f, s.time - s.duration);
        }
        const bool endlessInstant = !last && s.duration <= kEpsilon;
        invoke(i, &TweenExtras::onStepComplete);
        if (!sameRun(i, generation, version)) return;  // killed or restarted by the callback
        if (last) {
            invoke(i, &TweenExtras::onComplete);
            if (!sameRun(i, generation, version)) return;
            // A kept tween stays active once finished; its waiters go on all the same.
            if (slots_[i].has(TweenSlot::AutoKill)) {
                killSlot(i);
            } else {
                wakeWaiters(i);
            }
            return;
        }
        // Paused by its callback, or a zero-length endless loop (one cycle a frame).
        if (!slots_[i].has(TweenSlot::Playing) || (endlessInstant && slots_[i].loops < 0)) return;
    }
}

// The callback is moved out before it runs, so one that sets a new callback on its own tween
// doesn't destroy the function being executed. Exceptions end here in the log, so callers go on as
// after a normal return.
void TweenManager::invoke(std::uint32_t i, Tween::Callback TweenExtras::*which) {
    if (!slots_[i].has(TweenSlot::UsesExtras) || !(extras_[i].*which)) return;
    Tween::Callback f = std::move(extras_[i].*which);
    extras_[i].*which = nullptr;
    const std::uint32_t generation = pool_.generation(i);
    try {
        f();
    } catch (const std::exception& e) {
        Log::error("tween callback on {} threw: {}", describeTarget(i), e.what());
    } catch (...) {
        Log::error("tween callback on {} threw", describeTarget(i));
    }
    // Keep a callback the call replaced; drop this one if the tween died meanwhile.
    if (pool_.live(i, generation) && !(extras_[i].*which)) {
        extras_[i].*which = std::move(f);
    }
}

std::string TweenManager::describeTarget(std::uint32_t i) const {
    const TweenSlot& s = slots_[i];
    if (s.targetType == TweenTargetType::None) return "a tween without target";
    void* p = HandleTable::resolve(s.target);
    if (!p) return "a destroyed target";
    if (s.targetType == TweenTargetType::Object) {
        return fmt::format("'{}'", static_cast<Object*>(p)->path());
    }
    const auto* c = static_cast<Component*>(p);
    return fmt::format("{} on '{}'", c->typeName(), c->object().path());
}

// Captures the start values ahead of the first step, for callers that need them now. False means
// the tween was killed, because its target is gone or the capture failed, and the caller must
// stop.
bool TweenManager::startUp(std::uint32_t i) {
    TweenSlot& s = slots_[i];
    if (s.has(TweenSlot::Started)) return true;
    void* target = resolve(s);
    if (!target && s.targetType != TweenTargetType::None) {
        killSlot(i);
        return false;
    }
    try {
        s.capture(extras_[i], target);
    } catch (const std::exception& e) {
        Log::error("tween on {} failed: {}", describeTarget(i), e.what());
        killSlot(i);
        return false;
    }
    return true;
}

// Jumps to the final value and runs onComplete, but not onStepComplete. A tween that is already
// complete is left alone, so onComplete isn't run twice for one ending.
void TweenManager::completeNow(std::uint32_t i) {
    if (slots_[i].has(TweenSlot::Complete) || !startUp(i)) return;
    TweenSlot& s = slots_[i];
    void* target = resolve(s);
    // Pretends all cycles but the last are done, so the end value is right for each loop type: a
    // two-cycle Yoyo ends back at its start, and three Incremental cycles end three changes on. An
    // endless tween ends at its current cycle.
    if (s.loops >= 0) s.completedLoops = std::max(s.completedLoops, s.loops - 1);
    s.delayLeft = 0.f;
    try {
        applyAt(slots_[i], i, target, 1.f);
    } catch (const std::exception& e) {
        Log::error("tween on {} failed: {}", describeTarget(i), e.what());
    }
    TweenSlot& t = slots_[i];
    ++t.completedLoops;
    t.time = t.duration;
    // Set before onComplete, so a completing kill from inside that callback returns early instead
    // of recursing.
    t.set(TweenSlot::Complete, true);
    t.set(TweenSlot::Playing, false);
    invoke(i, &TweenExtras::onComplete);
}

void TweenManager::kill(const Tween& t, bool complete) {
    if (!slot(t)) return;
    if (complete) completeNow(t.index());
    // Checked again because onComplete may already have killed the tween.
    if (pool_.live(t.index(), t.generation())) killSlot(t.index());
}

void TweenManager::restart(const Tween& t, bool includeDelay) {
    TweenSlot* s = slot(t);
    if (!s) return;
    s->time = 0.f;
    s->completedLoops = 0;
    s->delayLeft = includeDelay ? s->delay : 0.f;
    s->set(TweenSlot::Complete, false);
    s->set(TweenSlot::Playing, true);
    // Tells an advance that is waiting on a callback of this tween that its cycle no longer
    // counts.
    ++s->version;
    s->bornFrame = engineFrame();
    // Before the first start there is no captured value to jump to. Otherwise the target goes back
    // at once, even with a delay, and the values captured the first time are used again.
    if (!s->has(TweenSlot::Started)) return;
    void* target = resolve(*s);
    if (!target && s->targetType != TweenTargetType::None) {
        killSlot(t.index());
        return;
    }
    try {
        applyAt(*s, t.index(), target, 0.f);
    } catch (const std::exception& e) {
        Log::error("tween on {} failed: {}", describeTarget(t.index()), e.what());
        killSlot(t.index());
    }
}

// Has an effect only before the tween has started. It captures right away, delay or not, and
// progress 0 then puts the target at the given value.
void TweenManager::startFrom(const Tween& t) {
    TweenSlot* s = slot(t);
    if (!s || s->has(TweenSlot::Started)) return;
    // Has to be set before startUp, so that the capture runs with the flag in place.
    s->set(TweenSlot::From, true);
    if (!startUp(t.index())) return;
    try {
        applyAt(*s, t.index(), resolve(*s), 0.f);
    } catch (const std::exception& e) {
        Log::error("tween on {} failed: {}", describeTarget(t.index()), e.what());
        killSlot(t.index());
    }
}

// Visits both lists, since tweens made after the last merge are still in pending_. It indexes
// rather than iterates because a callback's push_back may move the storage, and the Live test
// passes over slots already killed but not yet released.
template <class Match>
int TweenManager::killWhere(Match matches, bool complete) {
    int killed = 0;
    for (std::vector<std::uint32_t>* list : {&active_, &pending_}) {
        // A completion callback may add to pending_: walk only what was there.
        const std::size_t n = list->size();
        for (std::size_t k = 0; k < n; ++k) {
            const std::uint32_t i = (*list)[k];
            const TweenSlot& s = slots_[i];
            if (!s.has(TweenSlot::Live) || !matches(s)) continue;
            kill(Tween(SlotId{i, pool_.generation(i)}), complete);
            ++killed;
        }
    }
    return killed;
}

int TweenManager::killTarget(HandleId target, bool complete) {
    // A null handle matches nothing, rather than tweens whose target field was left unset.
    if (target.isNull()) return 0;
    return killWhere(
        [&](const TweenSlot& s) {
            return s.targetType != TweenTargetType::None && s.target == target;
        },
        complete);
}

int TweenManager::killId(std::int64_t key, bool complete) {
    return killWhere([&](const TweenSlot& s) { return s.has(TweenSlot::HasId) && s.id == key; },
                     complete);
}

void TweenManager::killAll(bool complete) {
    for (std::vector<std::uint32_t>* list : {&active_, &pending_}) {
        const std::size_t n = list->size();
        for (std::size_t k = 0; k < n; ++k) {
            const std::uint32_t i = (*list)[k];
            if (slots_[i].has(TweenSlot::Live))
                kill(Tween(SlotId{i, pool_.generation(i)}), complete);
        }
    }
}

bool TweenManager::isTweening(HandleId target) const {
    if (target.isNull()) return false;
    for (const std::vector<std::uint32_t>* list : {&active_, &pending_}) {
        for (std::uint32_t i : *list) {
            const TweenSlot& s = slots_[i];
            // A finished tween kept with auto-kill off is still Live, so Complete has to be tested
            // as well.
            if (s.has(TweenSlot::Live) && !s.has(TweenSlot::Complete) &&
                s.targetType != TweenTargetType::None && s.target == target) {
                return true;
            }
        }
    }
    return false;
}

std::size_t TweenManager::activeCount() const {
    std::size_t n = 0;
    for (const std::vector<std::uint32_t>* list : {&active_, &pending_}) {
        for (std::uint32_t i : *list) n += slots_[i].has(TweenSlot::Live) ? 1 : 0;
    }
    return n;
}

// Gives each distinct string the next key: the first gets 2^40, the second 2^40 + 1. Keys stay
// unique only as long as entries are never removed from ids_, because its size supplies the next
// number.
std::int64_t TweenManager::internId(std::string_view id) {
    if (auto it = ids_.find(id); it != ids_.end()) return it->second;
    const std::int64_t key = kStringIdBase + static_cast<std::int64_t>(ids_.size());
    ids_.emplace(std::string(id), key);
    return key;
}

// Looks a string up without interning it, so asking about an unknown id adds no entry.
std::optional<std::int64_t> TweenManager::findId(std::string_view id) const {
    auto it = ids_.find(id);
    if (it == ids_.end()) return std::nullopt;
    return it->second;
}
