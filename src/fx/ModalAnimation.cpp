/*
 * Slides a panel between its resting place and a point one screen away, using a single tween that
 * show() and hide() each kill and replace. start() records the resting place and plays the first
 * entrance; a finished exit raises its event, deactivates the object and puts it back at rest for
 * the next enabling.
 */
#include "fx/ModalAnimation.h"

#include "platform/audio/AudioSource.h"

void ModalAnimation::start() {
    // Recorded before show() moves the panel off the screen.
    transformPositionOrigin = position2D(object());
    started_ = true;
    if (enterSound) enterAudio = addSource(enterSound);
    if (exitSound) exitAudio = addSource(exitSound);
    show();
}

// started_ keeps out an enabling that comes before the resting place is known, and runAgain one
// that comes before any slide has finished.
void ModalAnimation::onEnable() {
    if (runAgain && started_) show();
}

AudioSource* ModalAnimation::addSource(const std::shared_ptr<AudioClip>& clip) {
    auto* source = object().addComponent<AudioSource>();
    source->setPlayOnAwake(false);
    source->setClip(clip);
    return source;
}

void ModalAnimation::show() {
    tweener.kill();
    setPosition2D(object(), screenEdgeOffset(object(), position2D(object()), enterDirection));
    const float z = transform().position().z;
    const Vec2 o = transformPositionOrigin;
    // The callback tests this reference because the component may be gone when the tween
    // completes.
    Ref<ModalAnimation> self(this);
    tweener =
        tween::move(transform(), {o.x, o.y, z}, enterDuration).ease(enterEase).onComplete([self] {
            if (self) self->runAgain = true;
        });
    if (delay > 0.f) tweener.delay(delay);
    if (AudioSource* a = enterAudio.get()) a->play();
}

void ModalAnimation::hide() {
    // From the resting place, whatever the entrance had reached: an exit measured from part
    // way through the slide could stop with the panel still on the screen.
    tweener.kill();
    const Vec2 to = screenEdgeOffset(object(), transformPositionOrigin, exitDirection);
    if (AudioSource* a = exitAudio.get()) a->play();
    setPosition2D(object(), transformPositionOrigin);
    const float z = transform().position().z;
    Ref<ModalAnimation> self(this);
    tweener =
        tween::move(transform(), {to.x, to.y, z}, exitDuration).ease(exitEase).onComplete([self] {
            if (self) self->exitEnd();
        });
}

// Listeners run while the panel is still active. The position is restored only after deactivation,
// so the panel does not flash back into view, and the next show() measures its offset from the
// right place.
void ModalAnimation::exitEnd() {
    runAgain = true;
    onCompleteExit.invoke();
    object().setActive(false);
    setPosition2D(object(), transformPositionOrigin);
}
