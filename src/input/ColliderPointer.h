#pragma once
// Collider presses: when the pointer (the mouse's left button, or the first finger) goes down on
// a 2D collider, every active ColliderPointerHandler on that collider's object hears
// onMouseDown(); when that pointer goes up, wherever it is, the same object's handlers hear
// onMouseUp(). An engine system: it runs right after the frame's input is read.
#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"

class Object;

class ColliderPointerHandler {
public:
    virtual ~ColliderPointerHandler() = default;
    virtual void onMouseDown() {}
    virtual void onMouseUp() {}
};

class ColliderPointer : public EngineSystem {
public:
    void earlyUpdate() override;

private:
    enum class Source { None, Mouse, Finger };
    void notify(Object& target, bool down);

    Ref<Object> target_;
    Source source_ = Source::None;
};
