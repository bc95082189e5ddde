/*
 * Gathers the screen controllers on a host's children and checks an index into that list before
 * the host switches screens.
 */
#include "app/MinigameBaseController.h"

#include "platform/core/Log.h"

std::vector<Ref<MinigameBaseController>> MinigameBaseController::collect(const Object& host) {
    // One slot per child keeps list index and child index equal; a child without a controller
    // leaves an empty slot, which selectable() refuses.
    std::vector<Ref<MinigameBaseController>> controllers(host.childCount());
    for (std::size_t i = 0; i < host.childCount(); ++i) {
        controllers[i] = host.child(i)->getComponent<MinigameBaseController>();
    }
    return controllers;
}

bool MinigameBaseController::selectable(const std::vector<Ref<MinigameBaseController>>& controllers,
                                        int index) {
    if (index >= 0 && index < static_cast<int>(controllers.size()) && controllers[index])
        return true;
    Log::error("selectGame({}): no screen controller at that index", index);
    return false;
}
