#pragma once
// A sprite any finger can press and release, sliding on and off included. One finger holds at
// most one object and an object is held by at most one finger (the shared `fingerIds`).
#include "input/TouchHandlerInterface.h"
#include "platform/core/SceneEvent.h"
#include "platform/physics/RaycastHit2D.h"

#include <functional>

class TouchGameObject : public TouchHandlerInterface {
public:
    using TouchEventCallback = std::function<void(int touchFingerId, Vec2 touchPosition)>;

    /// A finger already down may press the object by sliding onto it.
    bool touchFromOut = true;
    SceneEvent onTouched;
    SceneEvent offTouched;
    RaycastHit2D touchOn;
    /// Accept touches even with a UI element under the pointer.
    bool forceThroughUI = false;
    /// No finger holds the object.
    bool isOutGameObject = true;
    TouchEventCallback touchBeganCallback;
    TouchEventCallback touchEndedCallback;

    void onTouchBegan(int touchFingerId, Vec2 touchPosition) override;
    void ontouchStationary(int, Vec2) override {}
    void onTouchMoved(int, Vec2) override {}
    void onTouchEnded(int touchFingerId, Vec2 touchPosition) override;
    void onTouchPressed(int touchFingerId, Vec2 touchPosition) override;
    /// Frees the object without offTouched or the callback: a cancel is not a release.
    void onTouchCanceled(int touchFingerId, Vec2 touchPosition) override;

    void onTouchBegan(TouchEventCallback callback) { touchBeganCallback = std::move(callback); }
    void onTouchEnded(TouchEventCallback callback) { touchEndedCallback = std::move(callback); }
    void setThroughUI(bool throughUI) { forceThroughUI = throughUI; }

private:
    bool hitsThis(Vec2 touchPosition);
    bool uiAllows() const { return forceThroughUI || !isPointerOverUIObject(); }
    void press(int touchFingerId, Vec2 touchPosition);
    void release(int touchFingerId, Vec2 touchPosition);
};
