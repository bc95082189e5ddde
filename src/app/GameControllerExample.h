#pragma once
// The template for a new screen: it only shows and hides itself.
#include "app/MinigameBaseController.h"

class GameControllerExample : public MinigameBaseController {
public:
    void Init() override { object().setActive(true); }
    void Restart() override {}
    void Exit() override { object().setActive(false); }
};
