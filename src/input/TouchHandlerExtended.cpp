/*
 * Keeps one dispatcher alive across scenes and turns a receiver into six list entries, one per
 * touch operation. Init makes the object, awake claims `instance` for it, and receivers then join
 * and leave through the set and remove calls.
 */
#include "input/TouchHandlerExtended.h"

#include "input/TouchHandlerInterface.h"

Ref<TouchHandlerExtended> TouchHandlerExtended::instance;

void TouchHandlerExtended::Init() {
    // A dispatcher already being destroyed counts as none.
    if (instance && !instance->isDestroying()) return;
    Object::create("[TouchHandler]")->addComponent<TouchHandlerExtended>();
}

void TouchHandlerExtended::awake() {
    if (!instance || instance->isDestroying()) {
        instance = this;
    } else {
        // An extra dispatcher gives up its whole object and leaves `instance` as it was.
        Object::destroy(&object());
    }
    Object::dontDestroyOnLoad(&object());
}

void TouchHandlerExtended::setTouchHandlerInterface(TouchHandlerInterface* r) {
    touchBegan.add(r, &TouchHandlerInterface::onTouchBegan);
    touchStationary.add(r, &TouchHandlerInterface::ontouchStationary);
    touchMoved.add(r, &TouchHandlerInterface::onTouchMoved);
    touchEnded.add(r, &TouchHandlerInterface::onTouchEnded);
    touchPressed.add(r, &TouchHandlerInterface::onTouchPressed);
    touchCanceled.add(r, &TouchHandlerInterface::onTouchCanceled);
}

void TouchHandlerExtended::removeTouchHandlerInterface(TouchHandlerInterface* r) {
    // Entries are found by receiver and operation, so these pairs must mirror those in
    // setTouchHandlerInterface.
    touchBegan.remove(r, &TouchHandlerInterface::onTouchBegan);
    touchStationary.remove(r, &TouchHandlerInterface::ontouchStationary);
    touchMoved.remove(r, &TouchHandlerInterface::onTouchMoved);
    touchEnded.remove(r, &TouchHandlerInterface::onTouchEnded);
    touchPressed.remove(r, &TouchHandlerInterface::onTouchPressed);
    touchCanceled.remove(r, &TouchHandlerInterface::onTouchCanceled);
}
