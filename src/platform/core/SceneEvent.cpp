/*
 * Raises an event by calling its wired actions in turn.
 */
#include "platform/core/SceneEvent.h"

#include "platform/core/Log.h"

#include <exception>

void SceneEvent::invoke() const {
    if (actions_.empty()) return;
    // Iterating actions_ itself would break if an action called add() and the vector reallocated.
    const std::vector<Action> snapshot = actions_;
    for (const Action& action : snapshot) {
        try {
            action();
        } catch (const std::exception& e) {
            Log::error("scene event action threw: {}", e.what());
        }
    }
}
