/*
 * Follows one press from began to ended, click or cancelled, with fingerId as its state: -1 means
 * free. start() subscribes to the shared dispatcher and onDestroy() takes the same four handlers
 * off. Hit tests go through hitsThis(), which also leaves its result in raycastHit2D.
 */
#include "input/TouchEvent.h"

#include "input/TouchHandler.h"
#include "platform/physics/Physics2D.h"

void TouchEvent::start() {
    fingerId = -1;
    TouchHandler::Init();
    TouchHandler& dispatcher = *TouchHandler::instance;
    dispatcher.touchBegan.add(this, &TouchEvent::touchBegan);
    dispatcher.touchPressed.add(this, &TouchEvent::touchPressed);
    dispatcher.touchEnded.add(this, &TouchEvent::touchEnded);
    dispatcher.touchCanceled.add(this, &TouchEvent::touchCanceled);
}

void TouchEvent::onDestroy() {
    // The dispatcher may already be gone, and its lists with it.
    if (TouchHandler* dispatcher = TouchHandler::instance.get()) {
        dispatcher->touchBegan.remove(this, &TouchEvent::touchBegan);
        dispatcher->touchPressed.remove(this, &TouchEvent::touchPressed);
        dispatcher->touchEnded.remove(this, &TouchEvent::touchEnded);
        dispatcher->touchCanceled.remove(this, &TouchEvent::touchCanceled);
    }
}

bool TouchEvent::hitsThis(Vec2 touchPosition) {
    raycastHit2D = Physics2D::raycast(touchPosition, Vec2(0.f));
    return raycastHit2D && raycastHit2D.object && raycastHit2D.object->name() == object().name();
}

void TouchEvent::touchBegan(int touchFingerId, Vec2 touchPosition) {
    if (fingerId != -1) return;
    if (hitsThis(touchPosition)) {
        onTouchBegan.invoke();
        fingerId = touchFingerId;
    }
}

void TouchEvent::touchPressed(int, Vec2 touchPosition) {
    if (fingerId == -1) return;
    if (hitsThis(touchPosition)) {
        onTouchPressed.invoke();
    } else {
        // Sliding off ends the press without a click, and sliding back does not resume it, as only
        // a began sets fingerId.
        onTouchEnded.invoke();
        fingerId = -1;
    }
}

void TouchEvent::touchEnded(int, Vec2 touchPosition) {
    if (fingerId == -1) return;
    // Tested before onTouchEnded is raised, as its listeners may move or hide the object.
    const bool onThis = hitsThis(touchPosition);
    onTouchEnded.invoke();
    if (onThis) onTouchClick.invoke();
    fingerId = -1;
}

void TouchEvent::touchCanceled(int, Vec2) {
    if (fingerId == -1) return;
    fingerId = -1;
    onTouchCanceled.invoke();
}
