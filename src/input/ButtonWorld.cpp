#include "input/ButtonWorld.h"

#include "input/TGOScaleAnimation.h"
#include "input/TouchHandlerInterface.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/tween/Tween.h"

bool ButtonWorld::corrutineFinished = true;

void ButtonWorld::start() {
    if (SpriteRenderer* r = getComponent<SpriteRenderer>()) {
        spriteRenderer = r;
        normalSprite = r->sprite();
    }
    Audio = getComponent<AudioSource>();
    originalScale = transform().localScale();
}

void ButtonWorld::onDisable() {
    // Leaving the screen ends the action; without this the lock would hold every button forever.
    if (holdsLock_) {
        corrutineFinished = true;
        holdsLock_ = false;
    }
}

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
        corrutineFinished = false;
        holdsLock_ = true;
    }
    if (pressedSprite) {
        if (SpriteRenderer* r = spriteRenderer.get()) r->setSprite(pressedSprite);
    }
    startSequence("action", action());
}

Sequence ButtonWorld::action() {
    co_await waitSeconds(time);
    if (type == TypeButtonWorld::SpineSkeleton) {
        if (SkeletonAnimation* skeleton = getComponent<SkeletonAnimation>()) {
            skeleton->setAnimation(0, "idle", skeleton->loop());
        }
        co_await waitSeconds(0.2f);
        corrutineFinished = true;
        holdsLock_ = false;
    }
    onTouched.invoke();
}

void ButtonWorld::onMouseUp() {
    if (!pressedSprite) return;
    if (SpriteRenderer* r = spriteRenderer.get()) r->setSprite(normalSprite);
}
