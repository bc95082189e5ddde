#pragma once
// DragHandler: a component that also derives from this can be dragged by the pointer. The
// nearest object with a drag handler, from the topmost element under the press upwards, begins
// a drag once the pointer has moved the event system's drag threshold from where it went down;
// the object that took the press then hears up and no click. onDrag follows every frame the
// pointer moves, onEndDrag when it goes up or the touch is cancelled.
#include "platform/ui/PointerEvent.h"

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onBeginDrag(const PointerEvent& /*e*/) {}
    virtual void onDrag(const PointerEvent& /*e*/) {}
    virtual void onEndDrag(const PointerEvent& /*e*/) {}
};
