#pragma once
// The global touch dispatcher: one per process, on "[TouchHandler]", surviving scene changes.
// Delivers every finger to every registered receiver, in the order they registered. The route for
// touchable objects that any finger may press in any screen (see README.md).
#include "input/TouchDispatcher.h"

class TouchHandlerExtended : public TouchDispatcher {
public:
    static Ref<TouchHandlerExtended> instance;
    /// Creates the global dispatcher when there is no live one.
    static void Init();

    /// Appends the receiver's five handlers to the five lists, and its cancel handler.
    void setTouchHandlerInterface(TouchHandlerInterface* receiver);
    /// Removes one registration of the receiver (the last one) from the five lists.
    void removeTouchHandlerInterface(TouchHandlerInterface* receiver);

    void awake() override;
};
