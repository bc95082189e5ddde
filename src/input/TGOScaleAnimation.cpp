/*
 * Hooks the press of the object's TouchGameObject to a sound and a scale tween that starts from
 * the scale read in start().
 */
#include "input/TGOScaleAnimation.h"

#include "input/TouchGameObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/tween/Tween.h"

void TGOScaleAnimation::start() {
    originalScale = transform().localScale();
    touchGameObject = getComponent<TouchGameObject>();
    if (!touchGameObject) return;
    // The callback is stored in the other component, so it tests self before using it.
    Ref<TGOScaleAnimation> self(this);
    touchGameObject->onTouchBegan([self](int id, Vec2 p) {
        if (self) self->touchBegan(id, p);
    });
    touchGameObject->onTouchEnded([self](int id, Vec2 p) {
        if (self) self->toucEnded(id, p);
    });
}

void TGOScaleAnimation::pulse(Transform& t, const Vec3& original, float target) {
    // Without the reset, a quick second press would pulse from a half-grown scale.
    tween::kill(t);
    t.setLocalScale(original);
    tween::scale(t, Vec3(target), 0.25f).ease(Ease::InOutSine).loops(2, LoopType::Yoyo);
}

void TGOScaleAnimation::touchBegan(int, Vec2) {
    pulse(transform(), originalScale, scale);
    if (AudioSource* a = audioSource.get()) a->play();
}

void TGOScaleAnimation::toucEnded(int, Vec2) {}
