/*
 * Turns polled touches into calls in world coordinates. update() works on a copy of the frame's
 * touches, drops fingers that acceptsFinger() refuses and sends the rest through HandleTouch(),
 * where the mouse joins them in desktop development. HandleTouch() serves the lists, the single
 * callbacks and the receiver in a fixed order per phase.
 */
#include "input/TouchDispatcher.h"

#include "input/TouchHandlerInterface.h"
#include "platform/render/Camera.h"

#include <glm/geometric.hpp>

Vec3 TouchDispatcher::screenToWorld(Vec2 screen) {
    Camera* camera = Camera::main();
    // Without a camera, callers get the screen pixels back unconverted.
    if (!camera) return Vec3(screen, 0.f);
    return camera->screenToWorld(Vec3(screen, 0.f));
}

void TouchDispatcher::update() {
    if (!active) return;
    // Copy: a handler may start or end touches of a later frame, never of this one.
    const std::vector<Touch> touches = Input::touches();
    for (const Touch& t : touches) {
        if (!acceptsFinger(t.fingerId)) continue;
        const Vec3 world = screenToWorld(t.position);
        HandleTouch(t.fingerId, Vec2(world), t.phase);
    }
    if (Input::isDesktopDevelopment()) emulateMouse();
}

void TouchDispatcher::emulateMouse() {
    const Vec2 mouse = Input::mousePosition();
    // These are separate tests, so one frame can deliver began, held and ended, in that order.
    if (Input::getMouseButtonDown(0)) {
        HandleTouch(MOUSE_FINGER_ID, Vec2(screenToWorld(mouse)), TouchPhase::Began);
    }
    if (Input::getMouseButton(0)) {
        const Vec3 world = screenToWorld(mouse);
        // lastTouchPosition is not set on the press, so the first held frame is compared with
        // where an earlier hold left off.
        if (glm::distance(world, lastTouchPosition) >= 0.00001f) {
            lastTouchPosition = world;
            HandleTouch(MOUSE_FINGER_ID, Vec2(lastTouchPosition), TouchPhase::Moved);
        } else {
            HandleTouch(MOUSE_FINGER_ID, Vec2(lastTouchPosition), TouchPhase::Stationary);
        }
    }
    if (Input::getMouseButtonUp(0)) {
        HandleTouch(MOUSE_FINGER_ID, Vec2(screenToWorld(mouse)), TouchPhase::Ended);
    }
}

void TouchDispatcher::HandleTouch(int id, Vec2 pos, TouchPhase phase) {
    TouchHandlerInterface* receiver = singleReceiver();
    switch (phase) {
        case TouchPhase::Began:
            if (touchBeganCallback_) touchBeganCallback_(id, pos);
            touchBegan.invoke(id, pos);
            if (receiver) receiver->onTouchBegan(id, pos);
            break;
        // Pressed goes out for both moved and stationary, so it covers a held finger whether or
        // not it moves; the lists hear it before the callbacks.
        case TouchPhase::Moved:
            touchPressed.invoke(id, pos);
            touchMoved.invoke(id, pos);
            if (touchMovedCallback_) touchMovedCallback_(id, pos);
            if (touchPressedCallback_) touchPressedCallback_(id, pos);
            if (receiver) receiver->onTouchMoved(id, pos);
            break;
        // The receiver is not told of stationary fingers.
        case TouchPhase::Stationary:
            touchPressed.invoke(id, pos);
            touchStationary.invoke(id, pos);
            if (touchStationaryCallback_) touchStationaryCallback_(id, pos);
            if (touchPressedCallback_) touchPressedCallback_(id, pos);
            break;
        case TouchPhase::Ended:
            touchEnded.invoke(id, pos);
            if (touchEndedCallback_) touchEndedCallback_(id, pos);
            if (receiver) receiver->onTouchEnded(id, pos);
            break;
        case TouchPhase::Canceled:
            // Not an end: no ended handler hears it, so nothing clicks; it only lets go.
            touchCanceled.invoke(id, pos);
            if (receiver) receiver->onTouchCanceled(id, pos);
            break;
    }
}
