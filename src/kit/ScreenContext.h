#pragma once
// What a screen builder gets from the play scene: the host, the screen table and the standard
// parts every screen shares. Each screen's folder (src/games/<screen>/) has one builder that
// creates the screen's object under the host with its controller, content and wiring.
#include "app/Screen.h"
#include "platform/core/Ref.h"

#include <functional>
#include <span>

class Game;
class Object;
class SpriteRenderer;
struct ScreenContext;

using ScreenBuilder = Object* (*)(ScreenContext& context);

/// One row of the play scene's screen table; a screen's index is its row.
struct ScreenEntry {
    Screen screen;
    /// The name of the screen's object under the host.
    const char* name;
    /// The icon the hub shows for it (mini-games only).
    const char* icon;
    ScreenBuilder build;
};

struct ScreenContext {
    Object& host;
    Game& game;
    /// The play scene's screen table, in the order of Screen; outlives the scene.
    std::span<const ScreenEntry> screens;
    /// The standard exit button under `screen`, wired to go back to the hub.
    std::function<Object*(Object& screen)> makeExitButton;
    /// The hub's picture slot, where the drawing game hangs its picture: the hub's builder,
    /// which runs first, puts it here.
    Ref<SpriteRenderer> hubPicture{};
};
