#pragma once
// Base of touchable scene objects: registers with the global dispatcher on its first frame and
// leaves it when destroyed. `fingerIds` lists the fingers that some receiver holds; it is shared
// by all receivers for the whole process. A receiver hears every finger even while its object is
// inactive, and ignores what it must (see README.md for when to derive from this).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <vector>

class TouchHandlerInterface : public Component {
public:
    static std::vector<int> fingerIds;
    int actualTouchFingerId = -1;

    virtual void onTouchBegan(int touchFingerId, Vec2 touchPosition) = 0;
    virtual void ontouchStationary(int touchFingerId, Vec2 touchPosition) = 0;
    virtual void onTouchMoved(int touchFingerId, Vec2 touchPosition) = 0;
    virtual void onTouchEnded(int touchFingerId, Vec2 touchPosition) = 0;
    virtual void onTouchPressed(int touchFingerId, Vec2 touchPosition) = 0;
    /// The finger was cancelled: no ended will come for it. Gives up this receiver's claim on
    /// it; an override ends its own press silently (no events) and then calls this.
    virtual void onTouchCanceled(int touchFingerId, Vec2 touchPosition);

    /// First-frame step; a subclass with first-frame work of its own calls this first.
    void start() override;
    void onDestroy() override;

    /// True when a UI ray cast at the current pointer hits at least one element.
    static bool isPointerOverUIObject();

    static bool holdsFinger(int fingerId);
    static void releaseFinger(int fingerId);
};
