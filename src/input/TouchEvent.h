#pragma once
// A sprite that raises began / pressed / ended / click for the first finger, through the shared
// single-finger dispatcher. Hits are matched by object name, so two objects of the same name
// answer for each other.
#include "platform/core/Component.h"
#include "platform/core/SceneEvent.h"
#include "platform/physics/RaycastHit2D.h"

class TouchEvent : public Component {
public:
    SceneEvent onTouchBegan;
    SceneEvent onTouchPressed;
    SceneEvent onTouchEnded;
    SceneEvent onTouchClick;
    /// The holding finger was cancelled: the press is over, but neither ended nor click is
    /// raised. For undoing a pressed look.
    SceneEvent onTouchCanceled;
    RaycastHit2D raycastHit2D;
    int fingerId = -1;

    void start() override;
    void onDestroy() override;

    void touchBegan(int touchFingerId, Vec2 touchPosition);
    void touchPressed(int touchFingerId, Vec2 touchPosition);
    void touchEnded(int touchFingerId, Vec2 touchPosition);
    void touchCanceled(int touchFingerId, Vec2 touchPosition);

private:
    bool hitsThis(Vec2 touchPosition);
};
