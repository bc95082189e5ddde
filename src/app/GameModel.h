#pragma once
// A generic screen host with back navigation and selection by name (no music).
#include "app/MinigameBaseController.h"

#include <string_view>
#include <vector>

class GameModel : public Component {
public:
    static constexpr int MINIGAME_MAIN = 0;

    std::vector<Ref<MinigameBaseController>> gameControllers;
    Ref<MinigameBaseController> actualGameController;
    static int game;
    static int lastGame;

    void start() override;
    void selectGame(int game);
    /// The first controller whose object is named so; nothing when none matches.
    void selectGame(std::string_view controllerName);
    void backGame();

private:
    void activate(int index);
};
