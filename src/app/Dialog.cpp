#include "app/Dialog.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

Dialog* Dialog::topmost() {
    Dialog* top = nullptr;
    // Only on a back press: a walk of the active objects is cheap enough there.
    Engine::current().visitObjects([&top](Object& o) {
        if (!o.activeInHierarchy() || o.isDestroying()) return false;
        for (Dialog* d : o.getComponents<Dialog>())
            if (d->enabled() && (!top || d->order > top->order)) top = d;
        return true;
    });
    return top;
}
