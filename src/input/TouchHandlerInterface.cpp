/*
 * Ties a touchable object's life to the global dispatcher and keeps the shared list of held
 * fingers in step with it.
 */
#include "input/TouchHandlerInterface.h"

#include "input/TouchHandlerExtended.h"
#include "platform/ui/EventSystem.h"

#include <algorithm>

std::vector<int> TouchHandlerInterface::fingerIds;

void TouchHandlerInterface::start() {
    if (TouchHandlerExtended* global = TouchHandlerExtended::instance.get()) {
        global->setTouchHandlerInterface(this);
    }
}

void TouchHandlerInterface::onDestroy() {
    if (TouchHandlerExtended* global = TouchHandlerExtended::instance.get()) {
        global->removeTouchHandlerInterface(this);
    }
    // Without this the finger would stay listed as held after its receiver is gone.
    releaseFinger(actualTouchFingerId);
}

void TouchHandlerInterface::onTouchCanceled(int touchFingerId, Vec2) {
    // A cancel for a finger this receiver does not hold must leave its own press alone.
    if (touchFingerId != actualTouchFingerId) return;
    releaseFinger(actualTouchFingerId);
    actualTouchFingerId = -1;
}

bool TouchHandlerInterface::holdsFinger(int fingerId) {
    return std::find(fingerIds.begin(), fingerIds.end(), fingerId) != fingerIds.end();
}

void TouchHandlerInterface::releaseFinger(int fingerId) {
    auto it = std::find(fingerIds.begin(), fingerIds.end(), fingerId);
    // Takes out one occurrence; an id that is not listed changes nothing.
    if (it != fingerIds.end()) fingerIds.erase(it);
}

bool TouchHandlerInterface::isPointerOverUIObject() { return EventSystem::pointerOverUI(); }
