#pragma once
// Collider presses: when the pointer (the mouse's left button, or the first finger) goes down on
// a 2D collider, every active ColliderPointerHandler on that collider's object hears
// onMouseDown(); when that pointer goes up or is cancelled, wherever it is, exactly the handlers
// that heard the press hear onMouseUp(), even when their object or component has been switched
// off meanwhile, so no press outlives its finger. An engine system: it runs right after the
// frame's input is read. The route for world-space buttons of one pointer (see README.md).
#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"

#include <vector>

class Component;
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
    void pressOn(Object& target);
    void release();

    /// The handlers that heard the press under way.
    std::vector<Ref<Component>> pressed_;
    Source source_ = Source::None;
};
