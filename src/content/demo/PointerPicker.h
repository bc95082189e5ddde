#pragma once
// Picks the world object under a press of the mouse's left button or a finger with a point ray
// cast (Physics2D::raycast with a zero direction) and tints its SpriteRenderer; the one tinted
// before gets its own colour back, also when the press hits nothing. Presses that land on the
// user interface are left to it. At most one pick per frame.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class SpriteRenderer;

class PointerPicker : public Component {
public:
    Color tint{1.f, 0.45f, 0.45f, 1.f};

    void update() override;

private:
    void pick(Vec2 screen);
    void restore();

    Ref<SpriteRenderer> tinted_;
    Color tintedColor_;  // the tinted renderer's colour before the pick
};
