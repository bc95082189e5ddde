#pragma once
// What a screen builder gets from the play scene: the host, and the standard parts every screen
// shares. Each screen's folder (src/games/<screen>/) has one builder that creates the screen's
// object under the host with its controller, content and wiring.
#include <functional>

class Game;
class Object;

struct ScreenContext {
    Object& host;
    Game& game;
    /// The standard exit button under `screen`, wired to the host's selectGame(1).
    std::function<Object*(Object& screen)> makeExitButton;
};

using ScreenBuilder = Object* (*)(ScreenContext& context);
