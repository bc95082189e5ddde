#pragma once
// The contract of every screen of the play scene:
//   Init    activates the controller's own object (the host never does), shows the screen's exit
//           button, resets the screen and starts its timed sequences;
//   Exit    hides the exit button, stops the screen's sequences, destroys what the screen spawned
//           and deactivates the controller's own object; afterwards the screen gets no touches;
//   Restart brings the screen back to its starting state (may do nothing).
#include "platform/core/Component.h"

#include <vector>

class MinigameBaseController : public Component {
public:
    /// Optional panel that belongs to the screen (only GameControllerMainTest uses it).
    Ref<Object> minigamePanel;

    virtual void Init() = 0;
    virtual void Restart() = 0;
    virtual void Exit() = 0;

    /// The controller of each child of `host`, in child order (empty where a child has none).
    static std::vector<Ref<MinigameBaseController>> collect(const Object& host);
    /// Whether `index` names a controller of `controllers`; logs when it does not (a host
    /// switching to it would be left without an active screen).
    static bool selectable(const std::vector<Ref<MinigameBaseController>>& controllers, int index);
};
