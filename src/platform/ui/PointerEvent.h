#pragma once
// What the event system tells pointer and drag handlers. Valid only during the call.
#include "platform/core/Math.h"

struct PointerEvent {
    /// Finger id of the touch, or -1 for the mouse.
    int pointerId = -1;
    /// Screen pixels, bottom-left origin.
    Vec2 position{0.f};
    /// Movement since the previous frame.
    Vec2 delta{0.f};
    /// Where the pointer went down (the current position when it is not down).
    Vec2 pressPosition{0.f};
};
