#pragma once
// A screen that also shows and hides its panel.
#include "app/MinigameBaseController.h"

class GameControllerMainTest : public MinigameBaseController {
public:
    void Init() override {
        object().setActive(true);
        if (minigamePanel) minigamePanel->setActive(true);
    }
    void Restart() override {}
    void Exit() override {
        object().setActive(false);
        if (minigamePanel) minigamePanel->setActive(false);
    }
};
