#pragma once
// PointerHandler: a component that also derives from this hears the event system's pointer.
//   down   the pointer went down on the object or an element below it; the nearest object
//          with a handler, from the topmost element hit upwards, takes the press
//   up     the pointer that pressed it went up (anywhere), or a drag of another object took over
//   click  after up, when the pointer is still over the object and no drag took over
//   enter / exit   the pointer came over / left the object or an element below it (a mouse
//          at any time; a finger while it is down)
// All handlers of the chosen object hear an event, in component order; only active and enabled
// components hear anything. Handlers run on the main thread at the start of the frame, before
// update(); they may create, destroy and deactivate objects.
#include "platform/ui/PointerEvent.h"

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEvent& /*e*/) {}
    virtual void onPointerUp(const PointerEvent& /*e*/) {}
    virtual void onPointerClick(const PointerEvent& /*e*/) {}
    virtual void onPointerEnter(const PointerEvent& /*e*/) {}
    virtual void onPointerExit(const PointerEvent& /*e*/) {}
};
