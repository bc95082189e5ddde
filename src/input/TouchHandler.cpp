/*
 * Supplies one shared dispatcher, made on demand, and its optional single receiver.
 */
#include "input/TouchHandler.h"

#include "input/TouchHandlerInterface.h"

Ref<TouchHandler> TouchHandler::instance;

void TouchHandler::Init() {
    // An instance being destroyed counts as none, so it is replaced.
    if (instance && !instance->isDestroying()) return;
    Object* o = Object::create("[TouchHandler]");
    instance = o->addComponent<TouchHandler>();
}

void TouchHandler::setTouchHandlerInterface(TouchHandlerInterface* receiver) {
    touchHandlerInterface = receiver;
}

TouchHandlerInterface* TouchHandler::singleReceiver() const { return touchHandlerInterface.get(); }
