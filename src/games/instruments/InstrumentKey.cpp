/*
 * Turns touch events into a string's sound and pressed look. awake() makes a second, slightly
 * smaller picture beside the key and subscribes to the handler; after that touchBegan() and
 * touchEnded() swap the two pictures through showPressed(). The flag isTouch spans the events, so
 * a finger moving about on the string does not strike it again.
 */
#include "games/instruments/InstrumentKey.h"

#include "input/TouchHandler.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

void InstrumentKey::awake() {
    audioSource = getComponent<AudioSource>();
    if (audioSource) audioSource->setPlayOnAwake(false);
    originalImageSprite = getComponent<SpriteRenderer>();

    Object* image = Object::create(name() + "_small", object().parent());
    // Copying the local scale works because both objects share a parent: a key at scale 2 gets a
    // pressed picture at 1.95.
    image->transform().setPosition(transform().position());
    image->transform().setRotation(transform().rotation());
    image->transform().setLocalScale(transform().localScale() * scaleImagePush);
    auto* renderer = image->addComponent<SpriteRenderer>();
    if (originalImageSprite) {
        renderer->setSprite(originalImageSprite->sprite());
        renderer->setSortingLayerName(originalImageSprite->sortingLayerName());
        renderer->setSortingOrder(originalImageSprite->sortingOrder());
    }
    renderer->setColor(colorOnTouch);
    renderer->setEnabled(false);
    pushImage = image;
    pushImageSprite = renderer;

    if (TouchHandler* handler = touchHandler.get()) {
        handler->touchBegan.add(this, &InstrumentKey::touchBegan);
        handler->touchEnded.add(this, &InstrumentKey::touchEnded);
        // A cancelled finger never ends: let go of the string without a sound.
        handler->touchCanceled.add(this, &InstrumentKey::touchEnded);
        // A finger that slides onto the string plays it too.
        handler->touchMoved.add(this, &InstrumentKey::touchBegan);
    }
}

void InstrumentKey::touchBegan(int, Vec2 touchPosition) {
    // The zero direction makes this a test of the touched point alone.
    touchOn = Physics2D::raycast(touchPosition, Vec2(0.f));
    if (touchOn && touchOn.object && touchOn.object->name() == name()) {
        // Move events keep coming while a finger rests here; without this return each would
        // restart the sound.
        if (isTouch) return;
        if (audioSource) {
            audioSource->stop();
            audioSource->play();
        }
        showPressed(true);
        isTouch = true;
        onPressBegan.invoke();
        if (particles && guitar) {
            particles->transform().setPosition(guitar->position());
            particles->play();
        }
    } else {
        // The touch is elsewhere, so the string is released and can be struck again when a finger
        // slides back.
        isTouch = false;
        showPressed(false);
    }
}

void InstrumentKey::touchEnded(int, Vec2) {
    showPressed(false);
    isTouch = false;
}

void InstrumentKey::showPressed(bool pressed) {
    // Exactly one of the two pictures is drawn at a time.
    if (originalImageSprite) originalImageSprite->setEnabled(!pressed);
    if (pushImageSprite) pushImageSprite->setEnabled(pressed);
}
