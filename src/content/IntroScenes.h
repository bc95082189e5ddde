#pragma once
// The scenes before the play scene. The splash shows the game's name over the opening
// background for Intro::ANIM_DURATION seconds and, near its end, the dots that promise the
// loading; the loading scene shows the name on paper, turns "Loading" black and counts its dots
// while the play scene loads, and fades through black into it.
#include <functional>
#include <string>
#include <vector>

class Scene;

/// Every file the splash reads, under the assets folder, for a page that fetches them first.
const std::vector<std::string>& splashFiles();
void buildSplashScene(Scene& scene);
/// `playScene`: the build index the loading scene loads, once `ready` (when given) is true.
void buildLoadingScene(Scene& scene, int playScene, std::function<bool()> ready = {});
