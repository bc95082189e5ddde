/*
 * Hosts screens and remembers the previous one. Both selectGame() overloads lead to activate(),
 * which exits the old controller before starting the new, and backGame() returns through the
 * remembered index.
 */
#include "app/GameModel.h"

#include "input/TouchHandlerExtended.h"

int GameModel::game = -1;
int GameModel::lastGame = -1;

void GameModel::start() {
    gameControllers = MinigameBaseController::collect(object());
    selectGame(0);
    TouchHandlerExtended::Init();
}

void GameModel::activate(int index) {
    if (MinigameBaseController* old = actualGameController.get()) old->Exit();
    actualGameController = gameControllers[index];
    actualGameController->Init();
}

void GameModel::selectGame(int index) {
    if (index == game) return;
    if (!MinigameBaseController::selectable(gameControllers, index)) return;
    lastGame = game;
    game = index;
    activate(index);
}

void GameModel::selectGame(std::string_view controllerName) {
    for (std::size_t i = 0; i < gameControllers.size(); ++i) {
        if (gameControllers[i] && gameControllers[i]->name() == controllerName) {
            selectGame(static_cast<int>(i));
            return;
        }
    }
}

void GameModel::backGame() {
    if (lastGame == -1) return;
    if (lastGame >= static_cast<int>(gameControllers.size()) || !gameControllers[lastGame]) return;
    // The swap makes the screen just left the next target: with game 2 and lastGame 1, repeated
    // calls alternate between 1 and 2.
    std::swap(game, lastGame);
    activate(game);
}
