#include "app/Game.h"

#include "audio/MusicManager.h"
#include "platform/core/Log.h"

int Game::game = -1;

void Game::start() {
    gameControllers = MinigameBaseController::collect(object());
    selectGame(0);
}

void Game::selectGame(int index) {
    if (index == game) return;
    // A screen index that names no controller would leave the host without an active screen.
    if (index < 0 || index >= static_cast<int>(gameControllers.size()) || !gameControllers[index]) {
        Log::error("selectGame({}): no screen controller at that index", index);
        return;
    }
    game = index;
    if (MinigameBaseController* old = actualGameController.get()) old->Exit();
    actualGameController = gameControllers[index];
    if (Model::MusicManager* music = MusicC.get()) {
        if (index == 0) music->playTrack(0, 0);
        if (index == 1) music->playTrack(1, 0);
    }
    actualGameController->Init();
}
