#pragma once
// The host of the play scene's screens: one child object per screen, exactly one active.
// It collects the controllers of its children on its first frame and opens the first, the
// opening (children are in the order of app/Screen.h). The opening and the hub switch the music;
// the mini-games keep what was playing.
// The device's back key closes the topmost open dialog (app/Dialog.h) first; with none open it
// does what a mini-game's exit button does, and the opening and the hub ignore it.
#include "app/MinigameBaseController.h"
#include "app/Screen.h"

#include <functional>
#include <vector>

namespace Model {
class MusicManager;
}

class Game : public Component {
public:
    static constexpr int MINIGAME_MAIN = 0;
    static constexpr int MINIGAME_PUZZLE = 1;
    static constexpr int MINIGAME_RUNNER = 2;

    /// Entry i is the controller on child i (empty when that child has none).
    std::vector<Ref<MinigameBaseController>> gameControllers;
    Ref<MinigameBaseController> actualGameController;
    Ref<Model::MusicManager> MusicC;
    /// Index of the active screen for the whole process; -1 at start.
    static int game;
    /// Called as a screen is about to show, after the one it replaces stopped (from is -1 at
    /// the first): the screen's assets are loaded here, so it never shows without them.
    std::function<void(int from, int to)> onScreenChange;

    void start() override;
    void update() override;
    void selectGame(int game);
    void selectGame(Screen screen) { selectGame(screenIndex(screen)); }
    /// The back key: closes the topmost dialog, else goes from a mini-game to the hub.
    void back();
};
