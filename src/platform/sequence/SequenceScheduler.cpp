#include "platform/sequence/SequenceScheduler.h"

#include <algorithm>
#include <exception>
#include <utility>

// A frame is only ever resumed by its scheduler, which it knows from the start. The awaitables
// other than the next frame are defined here so that the parks inline into them.

namespace {
// SequenceScheduler is the only kind of SequenceParking.
SequenceScheduler* schedulerOf(std::coroutine_handle<SequencePromise> h) {
    return static_cast<SequenceScheduler*>(h.promise().scheduler);
}
}  // namespace

void WaitSeconds::await_suspend(std::coroutine_handle<SequencePromise> h) {
    if (auto* s = schedulerOf(h)) s->parkTimer(h, seconds, realtime);
}

void EndOfFrame::await_suspend(std::coroutine_handle<SequencePromise> h) {
    if (auto* s = schedulerOf(h)) s->parkEndOfFrame(h);
}

void WaitUntil::await_suspend(std::coroutine_handle<SequencePromise> h) {
    if (auto* s = schedulerOf(h)) s->parkUntil(h, std::move(predicate));
}

void SequenceParking::growAndParkNextFrame(std::coroutine_handle<SequencePromise> h) {
    parked_.resize(std::max<std::size_t>(64, parked_.size() * 2));
    parkNextFrame(h);
}

SequenceScheduler::~SequenceScheduler() {
    for (std::uint32_t i = 1; i < slots_.size(); ++i) {
        if (info_[i].top) info_[i].top.destroy();
    }
}

SequenceScheduler::Slot* SequenceScheduler::slotOf(SequenceId id) {
    return pool_.live(id) ? &slots_[id.index] : nullptr;
}

const SequenceScheduler::Slot* SequenceScheduler::slotOf(SequenceId id) const {
    return const_cast<SequenceScheduler*>(this)->slotOf(id);
}

SequenceId SequenceScheduler::start(SlotId owner, std::string name, Sequence sequence) {
    if (!sequence.valid()) return {};
    const SequenceId id = pool_.acquire();
    if (id.index == slots_.size()) {
        slots_.emplace_back();
        info_.emplace_back();
    }
    Slot& s = slots_[id.index];
    const auto top = sequence.release();
    s.current = top;
    info_[id.index] = {top, owner, std::move(name)};
    s.wait.state = 0;
    top.promise().slot = id;
    top.promise().scheduler = this;
    resume(id, s.wait.token);
    return slotOf(id) ? id : SequenceId{};
}

void SequenceScheduler::destroySlot(SequenceId id) {
    if (!pool_.release(id)) return;
    Slot& s = slots_[id.index];
    // Not const: the web toolchain's coroutine handle has a non-const destroy().
    auto top = std::exchange(info_[id.index].top, {});
    s.current = {};
    ++s.wait.token;
    info_[id.index].name.clear();
    // Destroying the frame runs local destructors, which may stop other sequences: the slot is
    // already free, so nothing can reach it any more.
    if (top) top.destroy();
}

void SequenceScheduler::stop(SequenceId id) {
    Slot* s = slotOf(id);
    if (!s) return;
    if (s->running()) {
        // It ends at its next suspension; its frame is still in use.
        s->wait.state |= StopRequested;
        return;
    }
    destroySlot(id);
}

void SequenceScheduler::stopNamed(SlotId owner, std::string_view name) {
    for (std::uint32_t i = 1; i < slots_.size(); ++i) {
        if (info_[i].top && info_[i].owner == owner && info_[i].name == name) {
            stop({i, pool_.generation(i)});
        }
    }
}

void SequenceScheduler::stopAll(SlotId owner) {
    if (pool_.liveCount() == 0 || owner.isNull()) return;
    for (std::uint32_t i = 1; i < slots_.size(); ++i) {
        if (info_[i].top && info_[i].owner == owner) stop({i, pool_.generation(i)});
    }
}

bool SequenceScheduler::isRunning(SequenceId id) const {
    const Slot* s = slotOf(id);
    return s && !s->stopRequested();
}

bool SequenceScheduler::isRunningNamed(SlotId owner, std::string_view name) const {
    for (std::uint32_t i = 1; i < slots_.size(); ++i) {
        const Slot& s = slots_[i];
        if (info_[i].top && !s.stopRequested() && info_[i].owner == owner &&
            info_[i].name == name) {
            return true;
        }
    }
    return false;
}

std::size_t SequenceScheduler::countFor(SlotId owner) const {
    std::size_t n = 0;
    for (std::uint32_t i = 1; i < slots_.size(); ++i) {
        const Slot& s = slots_[i];
        if (info_[i].top && !s.stopRequested() && info_[i].owner == owner) ++n;
    }
    return n;
}

void SequenceScheduler::resume(SequenceId id, std::uint32_t token) {
    if (pool_.live(id)) resumeParked({id.index, token});
}

// Every wait's way back; inline in the passes, since it is most of a next-frame resume.
[[gnu::always_inline]] inline void SequenceScheduler::resumeParked(Parked p) {
    Slot& s = slots_[p.index];
    if (!s.wait.parkedAs(p.token)) return;
    s.wait.state = Running;
    s.current.resume();
    // The park cleared Running. A running slot is never freed (stop() only flags it), but the
    // run may have grown slots_.
    const Slot& after = slots_[p.index];
    if (after.wait.state != 0) [[unlikely]]
        finish(std::uint32_t(&after - slots_.data()));  // from the slot: no index kept meanwhile
}

void SequenceScheduler::resumeAll(const Parked* first, const Parked* last) {
    for (; first != last; ++first) resumeParked(*first);
}

void SequencePromise::ranToEnd() noexcept {
    if (scheduler) scheduler->slots_[slot.index].wait.state |= SequenceParking::RanToEnd;
}

// Out of line: the error path would otherwise weigh on every resume.
[[gnu::noinline]] void SequenceScheduler::finish(std::uint32_t index) {
    // Only a slot that was running comes here, and a running slot is alive.
    const SequenceId id{index, pool_.generation(index)};
    Slot* s = &slots_[index];
    s->wait.state &= ~Running;  // it suspended without parking, or it ends here
    const auto top = info_[index].top;
    if (top.done()) {
        if (auto ex = top.promise().exception) {
            std::string what = "unknown exception";
            try {
                std::rethrow_exception(ex);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            const SlotId owner = info_[id.index].owner;
            const std::string name = info_[id.index].name;
            destroySlot(id);
            if (onError) onError(owner, name, what);
            return;
        }
        destroySlot(id);
    } else if (s->stopRequested()) {
        destroySlot(id);
    }
}

void SequenceScheduler::parkTimer(std::coroutine_handle<SequencePromise> h, double seconds,
                                  bool realtime) {
    const Parked p = park(h);
    const double at = (realtime ? unscaledTime_ : gameTime_) + seconds;
    (realtime ? realTimers_ : gameTimers_).push({at, timerSeq_++, p.index, p.token, frame_});
}

void SequenceScheduler::parkEndOfFrame(std::coroutine_handle<SequencePromise> h) {
    endOfFrame_.push_back(park(h));
}

void SequenceScheduler::parkUntil(std::coroutine_handle<SequencePromise> h,
                                  std::function<bool()> predicate) {
    const Parked p = park(h);
    polled_.push_back({p.index, p.token, std::move(predicate)});
}

void SequenceScheduler::parkSignal(std::coroutine_handle<SequencePromise> h) { park(h); }

void SequenceScheduler::wake(SequenceId id) {
    if (Slot* s = slotOf(id)) woken_.push_back({id.index, s->wait.token});
}

void SequenceScheduler::resumeNow(SequenceId id) {
    if (Slot* s = slotOf(id)) resume(id, s->wait.token);
}

void SequenceScheduler::resumeTimers(TimerHeap& heap, double now) {
    // A timer is due one frame after it was parked at the earliest (a zero wait = next frame).
    scratch_.clear();
    std::vector<Timer> early;
    while (!heap.empty() && heap.top().at <= now) {
        const Timer& t = heap.top();
        if (t.frame >= frame_) {
            early.push_back(t);
        } else {
            scratch_.push_back({t.index, t.token});
        }
        heap.pop();
    }
    for (const Timer& t : early) heap.push(t);
    std::vector<Parked> due;
    due.swap(scratch_);
    resumeAll(due.data(), due.data() + due.size());
    due.clear();
    scratch_.swap(due);
}

void SequenceScheduler::beginFrame(std::uint64_t frame, double gameTime, double unscaledTime) {
    frame_ = frame;
    gameTime_ = gameTime;
    unscaledTime_ = unscaledTime;
    // Next-frame waits parked before now are due in this frame; later ones wait for the next.
    // Waits not resumed (no sequence phase ran) stay due.
    if (parkedCount_ == 0) return;
    if (dueCount_ == 0) {
        parked_.swap(due_);
        dueCount_ = std::exchange(parkedCount_, 0);
    } else {
        due_.resize(dueCount_);
        due_.insert(due_.end(), parked_.begin(), parked_.begin() + std::ptrdiff_t(parkedCount_));
        dueCount_ = due_.size();
        parkedCount_ = 0;
    }
}

void SequenceScheduler::resumeDue() {
    // Next-frame waits made due by beginFrame; those parked meanwhile go to parked_, so due_
    // stays as it is during the walk.
    resumeAll(due_.data(), due_.data() + std::exchange(dueCount_, 0));
    if (!woken_.empty()) {
        std::vector<Parked> list;
        list.swap(woken_);
        resumeAll(list.data(), list.data() + list.size());
    }
    resumeTimers(gameTimers_, gameTime_);
    resumeTimers(realTimers_, unscaledTime_);
    if (!polled_.empty()) {
        std::vector<Polled> list;
        list.swap(polled_);
        for (Polled& p : list) {
            if (slots_[p.index].wait.token != p.token) continue;  // stopped, or moved on
            bool ready = false;
            try {
                ready = p.predicate();
            } catch (...) {
                ready = true;  // let the sequence see the failure on its own terms
            }
            if (ready) {
                resumeParked({p.index, p.token});
            } else {
                polled_.push_back(std::move(p));
            }
        }
    }
}

void SequenceScheduler::resumeEndOfFrame() {
    if (endOfFrame_.empty()) return;
    std::vector<Parked> list;
    list.swap(endOfFrame_);
    resumeAll(list.data(), list.data() + list.size());
}
