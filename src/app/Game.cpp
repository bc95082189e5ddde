/*
 * Switches the play scene between its screens. Start-up and a mini-game's back key both end in
 * selectGame, which stops the old screen, lets the callback prepare the new one and only then
 * starts it.
 */
#include "app/Game.h"

#include "app/Dialog.h"
#include "audio/MusicManager.h"
#include "platform/input/Input.h"

int Game::game = -1;

void Game::start() {
    gameControllers = MinigameBaseController::collect(object());
    selectGame(Screen::Opening);
}

void Game::update() {
    if (Input::getBackDown()) back();
}

void Game::back() {
    if (Dialog* dialog = Dialog::topmost()) {
        dialog->close();
        return;
    }
    if (isMinigame(game)) selectGame(Screen::Hub);
}

void Game::selectGame(int index) {
    if (index == game) return;
    if (!MinigameBaseController::selectable(gameControllers, index)) return;
    const int from = game;
    // Set before Exit and the callback run, so a request they make for the same screen returns at
    // once.
    game = index;
    if (MinigameBaseController* old = actualGameController.get()) old->Exit();
    if (onScreenChange) onScreenChange(actualGameController ? from : -1, index);
    actualGameController = gameControllers[index];
    if (Model::MusicManager* music = MusicC.get()) {
        if (index == screenIndex(Screen::Opening)) music->playTrack(0, 0);
        if (index == screenIndex(Screen::Hub)) music->playTrack(1, 0);
    }
    actualGameController->Init();
}
