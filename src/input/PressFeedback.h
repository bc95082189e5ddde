#pragma once
// How a button answers the finger going down, before it acts: a darker tint and a click on the
// press, the colour it had back when the press ends. Every button of the game carries one,
// driven by the touchable that decides what the button does.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class AudioSource;
class SpriteRenderer;

class PressFeedback : public Component {
public:
    /// Multiplies the sprite's colour while pressed (alpha kept); white leaves the look to
    /// whoever already tints the button.
    Color pressedTint = Color::rgba8(205, 205, 205);
    Ref<AudioSource> click;

    void press();
    void release();
    bool pressed() const { return pressed_; }

private:
    Ref<SpriteRenderer> renderer_;
    Color restColor_;
    bool pressed_ = false;
};
