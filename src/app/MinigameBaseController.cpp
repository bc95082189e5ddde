#include "app/MinigameBaseController.h"

std::vector<Ref<MinigameBaseController>> MinigameBaseController::collect(const Object& host) {
    std::vector<Ref<MinigameBaseController>> controllers(host.childCount());
    for (std::size_t i = 0; i < host.childCount(); ++i) {
        controllers[i] = host.child(i)->getComponent<MinigameBaseController>();
    }
    return controllers;
}
