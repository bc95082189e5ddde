#pragma once
// The play scene: camera, global touch dispatcher, music player and the screen host with one
// child per screen, in the fixed order of kScreens (0 opening, 1 hub, 2.. mini-games).
#include "kit/ScreenContext.h"

#include <array>

class Scene;

struct PlaySceneOptions {
    /// Selected after the first frame when >= 0 (developer shortcut to a screen).
    int screen = -1;
};

extern const std::array<ScreenEntry, 8> kScreens;

void buildPlayScene(Scene& scene, const PlaySceneOptions& options);
