#pragma once
// A hold-to-repeat button: a UI element held by the pointer, or a collider held down, raises
// onPressed every frame between onPressBegan and onPressEnded.
#include "input/ColliderPointer.h"
#include "platform/core/Component.h"
#include "platform/core/SceneEvent.h"
#include "platform/ui/PointerHandler.h"

class TouchButtonExtend : public Component, public PointerHandler, public ColliderPointerHandler {
public:
    bool pressed = false;
    bool istouching = false;
    SceneEvent onPressed;
    SceneEvent onPressBegan;
    SceneEvent onPressEnded;

    void update() override;

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onPointerExit(const PointerEvent& e) override;
    void onMouseDown() override;
    void onMouseUp() override;

private:
    void endPointerPress();
};
