#pragma once
// Keeps its object at a corner of the main camera's view, `inset` in from the corner, so a
// control stays put in the corner whatever the screen's shape; it re-places itself every frame
// after the camera has been fitted, and at once when it shows.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class ViewAnchor : public Component {
public:
    /// -1 left or bottom, 1 right or top, 0 the middle.
    Vec2 corner{-1.f, 1.f};
    /// World units from the corner to the object's position, towards the middle.
    Vec2 inset{1.f, 1.f};

    void onEnable() override { place(); }
    void lateUpdate() override { place(); }
    void place();
};
