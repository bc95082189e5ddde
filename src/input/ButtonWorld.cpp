#include "input/ButtonWorld.h"

#include "input/TGOScaleAnimation.h"
#include "input/TouchHandlerInterface.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/tween/Tween.h"

#include <optional>

bool ButtonWorld::corrutineFinished = true;

void ButtonWorld::start() {
    if (SpriteRenderer* r = getComponent<SpriteRenderer>()) {
        spriteRenderer = r;
        normalSprite = r->sprite();
    }
    Audio = getComponent<AudioSource>();
    originalScale = transform().localScale();
}

namespace {
// The shared lock, held by one SpineSkeleton action at a time. It lives in the action's frame:
// the lock goes back when the action ends, or when its object is deactivated or destroyed (both
// end the action), but not when only the component is disabled, for the action runs on. A holder
// only ever frees its own hold, never one another button took after it.
class SpineLock {
public:
    SpineLock() {
        ButtonWorld::corrutineFinished = false;
        holder_ = this;
    }
    ~SpineLock() { release(); }
    SpineLock(const SpineLock&) = delete;
    SpineLock& operator=(const SpineLock&) = delete;

    void release() {
        if (holder_ != this) return;
        holder_ = nullptr;
        ButtonWorld::corrutineFinished = true;
    }

private:
    static inline const SpineLock* holder_ = nullptr;
};
}  // namespace

bool ButtonWorld::IsPointerOverUIObject() { return TouchHandlerInterface::isPointerOverUIObject(); }

void ButtonWorld::onMouseDown() {
    if (!corrutineFinished || IsPointerOverUIObject()) return;
    if (AudioSource* a = Audio.get()) a->play();
    if (type == TypeButtonWorld::ScaleAnimation) {
        TGOScaleAnimation::pulse(transform(), originalScale, scale);
    } else if (type == TypeButtonWorld::SpineSkeleton) {
        tween::kill(transform());
        if (SkeletonAnimation* skeleton = getComponent<SkeletonAnimation>()) {
            skeleton->setAnimation(0, "button", skeleton->loop());
        }
    }
    if (pressedSprite) {
        if (SpriteRenderer* r = spriteRenderer.get()) r->setSprite(pressedSprite);
    }
    startSequence("action", action());
}

Sequence ButtonWorld::action() {
    std::optional<SpineLock> lock;  // taken in the first step, inside the press
    if (type == TypeButtonWorld::SpineSkeleton) lock.emplace();
    co_await waitSeconds(time);
    if (lock) {
        if (SkeletonAnimation* skeleton = getComponent<SkeletonAnimation>()) {
            skeleton->setAnimation(0, "idle", skeleton->loop());
        }
        co_await waitSeconds(0.2f);
        lock->release();
    }
    onTouched.invoke();
}

void ButtonWorld::onMouseUp() {
    if (!pressedSprite) return;
    if (SpriteRenderer* r = spriteRenderer.get()) r->setSprite(normalSprite);
}
