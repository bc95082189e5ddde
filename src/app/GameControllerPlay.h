#pragma once
// The opening screen: a play button that tints while pressed and opens the hub (the scene wires
// its press, release and tap to pressedBtn, releaseBtn and the host's selectGame(Screen::Hub)).
#include "app/MinigameBaseController.h"

class SpriteRenderer;

class GameControllerPlay : public MinigameBaseController {
public:
    void Init() override { object().setActive(true); }
    void Restart() override {}
    void Exit() override { object().setActive(false); }

    void pressedBtn(SpriteRenderer* btn);
    void releaseBtn(SpriteRenderer* btn);
};
