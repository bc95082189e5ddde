/*
 * Implements the chainable tween handle as a thin layer over slots owned by the manager. Each call
 * looks its slot up again from the handle, so a stale handle or an absent manager turns it into a
 * no-op and a chain can run on regardless. Plain settings are written straight into the slot,
 * callbacks go to the manager's extras, and restart, from and kill are passed to the manager
 * whole.
 */
#include "platform/tween/Tween.h"

#include "platform/core/Component.h"
#include "platform/tween/TweenManager.h"

#include <algorithm>

namespace {
// The live slot behind a handle; null when there is no manager or the handle is stale.
TweenSlot* slotOf(const Tween& t, TweenManager** manager = nullptr) {
    TweenManager* m = TweenManager::find();
    // Set even when the slot turns out null, so callers use the manager only after testing the
    // slot.
    if (manager) *manager = m;
    return m ? m->slot(t) : nullptr;
}
}  // namespace

Tween& Tween::ease(Ease e) {
    if (TweenSlot* s = slotOf(*this)) s->ease = e;
    return *this;
}

Tween& Tween::loops(int count, LoopType type) {
    if (TweenSlot* s = slotOf(*this)) {
        // Any negative count becomes -1, and 0 becomes 1.
        s->loops = count < 0 ? -1 : std::max(count, 1);
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::delay(float seconds) {
    if (TweenSlot* s = slotOf(*this)) {
        s->delay = std::max(seconds, 0.f);
        // Once the tween has started, only the stored delay changes and the remaining wait is left
        // alone.
        if (!s->has(TweenSlot::Started)) s->delayLeft = s->delay;
    }
    return *this;
}

Tween& Tween::id(int id) {
    if (TweenSlot* s = slotOf(*this)) {
        // Goes through the same idKey as tween::killById, so the keys match. Number and name ids
        // share one field, and the latest call wins.
        s->id = TweenManager::idKey(id);
        s->set(TweenSlot::HasId, true);
    }
    return *this;
}

Tween& Tween::id(std::string_view id) {
    TweenManager* m = nullptr;
    if (TweenSlot* s = slotOf(*this, &m)) {
        s->id = m->internId(id);
        s->set(TweenSlot::HasId, true);
    }
    return *this;
}

Tween& Tween::pause() {
    if (TweenSlot* s = slotOf(*this)) s->set(TweenSlot::Playing, false);
    return *this;
}

Tween& Tween::play() {
    // A finished tween is not revived here, since Playing would be set with no time left to run;
    // restart is the way back.
    if (TweenSlot* s = slotOf(*this); s && !s->has(TweenSlot::Complete)) {
        s->set(TweenSlot::Playing, true);
    }
    return *this;
}

Tween& Tween::restart(bool includeDelay) {
    if (TweenManager* m = TweenManager::find()) m->restart(*this, includeDelay);
    return *this;
}

Tween& Tween::autoKill(bool on) {
    if (TweenSlot* s = slotOf(*this)) s->set(TweenSlot::AutoKill, on);
    return *this;
}

Tween& Tween::onComplete(Callback f) {
    TweenManager* m = nullptr;
    // Extras are touched only after the slot is known to be live. A second call replaces the
    // earlier callback.
    if (slotOf(*this, &m)) m->extras(*this).onComplete = std::move(f);
    return *this;
}

Tween& Tween::onStepComplete(Callback f) {
    TweenManager* m = nullptr;
    if (slotOf(*this, &m)) m->extras(*this).onStepComplete = std::move(f);
    return *this;
}

Tween& Tween::unscaled(bool on) {
    if (TweenSlot* s = slotOf(*this)) s->set(TweenSlot::Unscaled, on);
    return *this;
}

Tween& Tween::relative(bool on) {
    if (TweenSlot* s = slotOf(*this)) s->set(TweenSlot::Relative, on);
    return *this;
}

Tween& Tween::from() {
    // The manager acts on the slot as it stands at this call, so options that affect the start
    // value must be set earlier in the chain.
    if (TweenManager* m = TweenManager::find()) m->startFrom(*this);
    return *this;
}

Tween& Tween::snapping(bool on) {
    if (TweenSlot* s = slotOf(*this)) s->set(TweenSlot::Snapping, on);
    return *this;
}

Tween& Tween::target(const Object* o) {
    TweenSlot* s = slotOf(*this);
    // Only an unlinked tween accepts a target. Transform tweens and component colours already have
    // one, and after a first successful link later calls are ignored.
    if (s && o && s->targetType == TweenTargetType::None) {
        s->target = o->handleId();
        s->targetType = TweenTargetType::Object;
    }
    return *this;
}

Tween& Tween::target(const Component* c) {
    TweenSlot* s = slotOf(*this);
    if (s && c && s->targetType == TweenTargetType::None) {
        s->target = c->handleId();
        s->targetType = TweenTargetType::Component;
    }
    return *this;
}

bool Tween::isActive() const { return slotOf(*this) != nullptr; }

bool Tween::isPlaying() const {
    const TweenSlot* s = slotOf(*this);
    // Both flags are tested, so a finished tween kept with auto-kill off does not count as
    // playing.
    return s && s->has(TweenSlot::Playing) && !s->has(TweenSlot::Complete);
}

bool Tween::isComplete() const {
    const TweenSlot* s = slotOf(*this);
    return s && s->has(TweenSlot::Complete);
}

int Tween::completedLoops() const {
    const TweenSlot* s = slotOf(*this);
    // A dead handle reads as 0, the same as a tween still in its first cycle.
    return s ? s->completedLoops : 0;
}

void Tween::kill(bool complete) {
    if (TweenManager* m = TweenManager::find()) m->kill(*this, complete);
}
