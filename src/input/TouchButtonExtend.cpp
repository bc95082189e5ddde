/*
 * Raises onPressed in update() while either flag is set: pressed for the UI pointer, istouching
 * for the collider.
 */
#include "input/TouchButtonExtend.h"

void TouchButtonExtend::update() {
    if (pressed) onPressed.invoke();
    if (istouching) onPressed.invoke();
}

void TouchButtonExtend::onPointerDown(const PointerEvent&) {
    pressed = true;
    onPressBegan.invoke();
}

void TouchButtonExtend::onPointerUp(const PointerEvent&) { endPointerPress(); }

void TouchButtonExtend::onPointerExit(const PointerEvent&) { endPointerPress(); }

void TouchButtonExtend::endPointerPress() {
    // An exit followed by an up comes here twice; the flag lets onPressEnded fire once.
    if (!pressed) return;
    pressed = false;
    onPressEnded.invoke();
}

void TouchButtonExtend::onMouseDown() {
    istouching = true;
    onPressBegan.invoke();
}

void TouchButtonExtend::onMouseUp() {
    istouching = false;
    onPressEnded.invoke();
}
