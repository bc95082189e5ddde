#pragma once
// The play scene: camera, global touch dispatcher, music player and the screen host with one
// child per screen, in the order of kScreens (app/Screen.h).
#include "kit/ScreenContext.h"

#include <array>
#include <functional>

class Scene;

struct PlaySceneOptions {
    /// Selected after the first frame when >= 0 (developer shortcut to a screen).
    int screen = -1;
    /// When set, the loading scene builds the play scene only once this is true: a browser page
    /// is still fetching the files its screens read.
    std::function<bool()> filesArrived = {};
};

extern const std::array<ScreenEntry, kScreenCount> kScreens;

void buildPlayScene(Scene& scene, const PlaySceneOptions& options);
