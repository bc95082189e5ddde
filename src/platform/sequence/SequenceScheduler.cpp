#include "platform/sequence/SequenceScheduler.h"

#include <exception>
#include <utility>

SequenceScheduler* SequenceScheduler::resuming_ = nullptr;

SequenceScheduler::~SequenceScheduler() {
    for (std::uint32_t i = 1; i < slots_.size(); ++i) {
        if (slots_[i].alive && slots_[i].top) slots_[i].top.destroy();
    }
}

SequenceScheduler::Slot* SequenceScheduler::slotOf(SequenceId id) {
    if (id.index == 0 || id.index >= slots_.size()) return nullptr;
    Slot& s = slots_[id.index];
    return (s.alive && s.generation == id.generation) ? &s : nullptr;
}

const SequenceScheduler::Slot* SequenceScheduler::slotOf(SequenceId id) const {
    return const_cast<SequenceScheduler*>(this)->slotOf(id);
}

SequenceId SequenceScheduler::start(HandleId owner, std::string name, Sequence sequence) {
    if (!sequence.valid()) return {};
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        info_.emplace_back();
    }
    Slot& s = slots_[index];
    s.top = sequence.release();
    s.current = s.top;
    info_[index] = {owner, std::move(name)};
    s.alive = true;
    s.running = false;
    s.stopRequested = false;
    ++alive_;
    const SequenceId id{index, s.generation};
    s.top.promise().slot = id;
    resume(id, s.waitToken);
    return slotOf(id) ? id : SequenceId{};
}

void SequenceScheduler::destroySlot(SequenceId id) {
    Slot* s = slotOf(id);
    if (!s) return;
    auto top = s->top;
    s->alive = false;
    s->top = {};
    s->current = {};
    info_[id.index].name.clear();
    ++s->generation;
    if (s->generation == 0) s->generation = 1;
    --alive_;
    free_.push_back(id.index);
    // Destroying the frame runs local destructors, which may stop other sequences: the slot is
    // already free, so nothing can reach it any more.
    if (top) top.destroy();
}

void SequenceScheduler::stop(SequenceId id) {
    Slot* s = slotOf(id);
    if (!s) return;
    if (s->running) {
        s->stopRequested = true;  // it ends at its next suspension; its frame is still in use
        return;
    }
    destroySlot(id);
}

void SequenceScheduler::stopNamed(HandleId owner, std::string_view name) {
    for (std::uint32_t i = 1; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (s.alive && info_[i].owner == owner && info_[i].name == name) stop({i, s.generation});
    }
}

void SequenceScheduler::stopAll(HandleId owner) {
    if (alive_ == 0 || owner.isNull()) return;
    for (std::uint32_t i = 1; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (s.alive && info_[i].owner == owner) stop({i, s.generation});
    }
}

bool SequenceScheduler::isRunning(SequenceId id) const {
    const Slot* s = slotOf(id);
    return s && !s->stopRequested;
}

bool SequenceScheduler::isRunningNamed(HandleId owner, std::string_view name) const {
    for (std::uint32_t i = 1; i < slots_.size(); ++i) {
        const Slot& s = slots_[i];
        if (s.alive && !s.stopRequested && info_[i].owner == owner && info_[i].name == name) {
            return true;
        }
    }
    return false;
}

std::size_t SequenceScheduler::countFor(HandleId owner) const {
    std::size_t n = 0;
    for (std::uint32_t i = 1; i < slots_.size(); ++i) {
        const Slot& s = slots_[i];
        if (s.alive && !s.stopRequested && info_[i].owner == owner) ++n;
    }
    return n;
}

void SequenceScheduler::resume(SequenceId id, std::uint32_t token) {
    Slot* s = slotOf(id);
    if (!s || s->waitToken != token || s->running) return;
    if (s->stopRequested) {
        destroySlot(id);
        return;
    }
    s->running = true;
    SequenceScheduler* outer = std::exchange(resuming_, this);
    s->current.resume();
    resuming_ = outer;
    // A running slot is never freed (stop() only flags it), but the run may have grown slots_.
    Slot& after = slots_[id.index];
    after.running = false;
    if (after.stopRequested || after.top.done()) [[unlikely]]
        finish(id);
}

// Out of line: the error path would otherwise weigh on every resume.
[[gnu::noinline]] void SequenceScheduler::finish(SequenceId id) {
    Slot* s = slotOf(id);
    if (!s) return;
    if (s->top.done()) {
        if (auto ex = s->top.promise().exception) {
            std::string what = "unknown exception";
            try {
                std::rethrow_exception(ex);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            const HandleId owner = info_[id.index].owner;
            const std::string name = info_[id.index].name;
            destroySlot(id);
            if (onError) onError(owner, name, what);
            return;
        }
        destroySlot(id);
    } else if (s->stopRequested) {
        destroySlot(id);
    }
}

SequenceScheduler::Parked SequenceScheduler::park(std::coroutine_handle<SequencePromise> h) {
    // Only a running sequence can suspend, and a running slot is alive.
    const SequenceId id = h.promise().slot;
    if (id.isNull()) return {{}, 0, frame_};
    Slot& s = slots_[id.index];
    s.current = h;
    ++s.waitToken;
    return {id, s.waitToken, frame_};
}

void SequenceScheduler::parkTimer(std::coroutine_handle<SequencePromise> h, double at,
                                  bool realtime) {
    Parked p = park(h);
    if (p.id.isNull()) return;
    (realtime ? realTimers_ : gameTimers_).push({at, timerSeq_++, p.id, p.token, frame_});
}

void SequenceScheduler::parkNextFrame(std::coroutine_handle<SequencePromise> h) {
    Parked p = park(h);
    if (!p.id.isNull()) nextFrame_.push_back(p);
}

void SequenceScheduler::parkEndOfFrame(std::coroutine_handle<SequencePromise> h) {
    Parked p = park(h);
    if (!p.id.isNull()) endOfFrame_.push_back(p);
}

void SequenceScheduler::parkUntil(std::coroutine_handle<SequencePromise> h,
                                  std::function<bool()> predicate) {
    Parked p = park(h);
    if (!p.id.isNull()) polled_.push_back({p.id, p.token, std::move(predicate)});
}

void SequenceScheduler::parkSignal(std::coroutine_handle<SequencePromise> h) { park(h); }

void SequenceScheduler::wake(SequenceId id) {
    if (Slot* s = slotOf(id)) woken_.push_back({id, s->waitToken, frame_});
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
            scratch_.push_back({t.id, t.token, 0});
        }
        heap.pop();
    }
    for (const Timer& t : early) heap.push(t);
    std::vector<Parked> due;
    due.swap(scratch_);
    for (const Parked& p : due) resume(p.id, p.token);
    due.clear();
    scratch_.swap(due);
}

void SequenceScheduler::beginFrame(std::uint64_t frame) { frame_ = frame; }

void SequenceScheduler::resumeDue(double gameTime, double unscaledTime, std::uint64_t frame) {
    frame_ = frame;
    // Next-frame waits parked in an earlier frame.
    if (!nextFrame_.empty()) {
        // Swapped with a member so both keep their capacity from frame to frame.
        std::vector<Parked>& list = list_;
        list.swap(nextFrame_);
        for (const Parked& p : list) {
            if (p.frame < frame) {
                resume(p.id, p.token);
            } else {
                nextFrame_.push_back(p);
            }
        }
        list.clear();
    }
    if (!woken_.empty()) {
        std::vector<Parked> list;
        list.swap(woken_);
        for (const Parked& p : list) resume(p.id, p.token);
    }
    resumeTimers(gameTimers_, gameTime);
    resumeTimers(realTimers_, unscaledTime);
    if (!polled_.empty()) {
        std::vector<Polled> list;
        list.swap(polled_);
        for (Polled& p : list) {
            Slot* s = slotOf(p.id);
            if (!s || s->waitToken != p.token) continue;  // stopped, or moved on
            bool ready = false;
            try {
                ready = p.predicate();
            } catch (...) {
                ready = true;  // let the sequence see the failure on its own terms
            }
            if (ready) {
                resume(p.id, p.token);
            } else {
                polled_.push_back(std::move(p));
            }
        }
    }
}

void SequenceScheduler::resumeEndOfFrame(std::uint64_t frame) {
    if (endOfFrame_.empty()) return;
    std::vector<Parked> list;
    list.swap(endOfFrame_);
    for (const Parked& p : list) {
        if (p.frame <= frame) {
            resume(p.id, p.token);
        } else {
            endOfFrame_.push_back(p);
        }
    }
}
