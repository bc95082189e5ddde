#pragma once
// A modal panel the device's back key closes. While one is open, the back key closes the topmost
// (the highest `order` among the dialogs active in the scene) instead of acting on the screen
// underneath: close() does what the dialog's own close control does, with its sound and its
// animation. A dialog that is already closing ignores close().
#include "platform/core/Component.h"

class Dialog : public Component {
public:
    /// Higher is in front.
    int order = 0;

    virtual void close() = 0;

    /// The topmost dialog active in the running engine, or null.
    static Dialog* topmost();
};
