/*
 * Saves the sprite's colour on press(), tints it, and puts the saved colour back on release().
 */
#include "input/PressFeedback.h"

#include "platform/audio/AudioSource.h"
#include "platform/render/SpriteRenderer.h"

void PressFeedback::press() {
    // A second press would save the darkened colour as the one to go back to.
    if (pressed_) return;
    pressed_ = true;
    renderer_ = getComponent<SpriteRenderer>();
    if (SpriteRenderer* r = renderer_.get()) {
        restColor_ = r->color();
        r->setColor(Color(restColor_.r * pressedTint.r, restColor_.g * pressedTint.g,
                          restColor_.b * pressedTint.b, restColor_.a));
    }
    if (AudioSource* source = click.get()) source->play();
}

void PressFeedback::release() {
    if (!pressed_) return;
    pressed_ = false;
    if (SpriteRenderer* r = renderer_.get()) r->setColor(restColor_);
}
