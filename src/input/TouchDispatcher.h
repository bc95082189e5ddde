#pragma once
// What both touch dispatchers share: once per frame they read the engine's touches (and, in the
// desktop development build, the mouse as finger 10), convert them to world coordinates with the
// main camera and deliver them to five single callbacks and five handler lists. One of the four
// touch routes; README.md beside this file says which one a new component should use.
//
// Order within a frame's delivery of one touch (it is the touch contract every receiver was
// written against, so it is not evened out):
//   began       began callback, began list, single receiver
//   moved       pressed list, moved list, moved callback, pressed callback, single receiver
//   stationary  pressed list, stationary list, stationary callback, pressed callback
//   ended       ended list, ended callback, single receiver
//   canceled    canceled list, single receiver (no callback: nothing may click on a cancel)
// The callback leads only on began. The one user of single callbacks, the scroll view, sets
// moved and ended, where the lists' touchables have already taken or let go of the finger.
#include "input/TouchHandlerList.h"
#include "platform/core/Component.h"
#include "platform/input/Input.h"

#include <functional>

class TouchHandlerInterface;

class TouchDispatcher : public Component {
public:
    using TouchEventCallback = std::function<void(int touchFingerId, Vec2 touchPosition)>;

    /// The finger id the mouse stands in for.
    static constexpr int MOUSE_FINGER_ID = 10;

    TouchHandlerList touchBegan;
    TouchHandlerList touchStationary;
    TouchHandlerList touchMoved;
    TouchHandlerList touchEnded;
    TouchHandlerList touchPressed;
    /// A cancelled touch: no ended follows it, so this is where its presses and claims end.
    /// Subscribers drop their state for that finger without raising anything.
    TouchHandlerList touchCanceled;
    /// Last mouse position seen while the button was held (world; desktop development only).
    Vec3 lastTouchPosition{0.f};
    /// false stops all polling.
    bool active = true;

    void onTouchBegan(TouchEventCallback cb) { touchBeganCallback_ = std::move(cb); }
    void onTouchStationary(TouchEventCallback cb) { touchStationaryCallback_ = std::move(cb); }
    void onTouchMoved(TouchEventCallback cb) { touchMovedCallback_ = std::move(cb); }
    void onTouchEnded(TouchEventCallback cb) { touchEndedCallback_ = std::move(cb); }
    void onTouchPressed(TouchEventCallback cb) { touchPressedCallback_ = std::move(cb); }
    void SetActive(bool isActive) { active = isActive; }

    void update() override;

    /// Screen pixels (origin bottom left) to world through the main camera, at distance 0.
    static Vec3 screenToWorld(Vec2 screen);

protected:
    /// Whether a real touch with this finger id is handled at all.
    virtual bool acceptsFinger(int /*fingerId*/) const { return true; }
    /// The single receiver (only the single-receiver dispatcher has one).
    virtual TouchHandlerInterface* singleReceiver() const { return nullptr; }

private:
    void HandleTouch(int touchFingerId, Vec2 touchPosition, TouchPhase touchPhase);
    void emulateMouse();

    TouchEventCallback touchBeganCallback_;
    TouchEventCallback touchStationaryCallback_;
    TouchEventCallback touchMovedCallback_;
    TouchEventCallback touchEndedCallback_;
    TouchEventCallback touchPressedCallback_;
};
