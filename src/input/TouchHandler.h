#pragma once
// The single-receiver touch dispatcher. A screen controller carries one on its own object, so it
// delivers only while that screen is active. Only finger 0 unless `multitouch` is set. The route
// for a screen's own gestures (see README.md).
#include "input/TouchDispatcher.h"

class TouchHandler : public TouchDispatcher {
public:
    bool multitouch = false;

    /// The shared dispatcher made by Init (belongs to the scene it was made in).
    static Ref<TouchHandler> instance;
    /// Creates the shared dispatcher on a new object "[TouchHandler]" when there is none.
    static void Init();

    /// Sets the single receiver, replacing the previous one.
    void setTouchHandlerInterface(TouchHandlerInterface* receiver);
    Ref<TouchHandlerInterface> touchHandlerInterface;

protected:
    bool acceptsFinger(int fingerId) const override { return multitouch || fingerId == 0; }
    TouchHandlerInterface* singleReceiver() const override;
};
