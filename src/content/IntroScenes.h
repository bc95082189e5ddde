#pragma once
// The scenes before the play scene. The splash shows the game's name over the opening
// background for Intro::ANIM_DURATION seconds and, near its end, the dots that promise the
// loading; the loading scene shows the name on paper, turns "Loading" black and counts its dots
// while the play scene loads, and fades through black into it.
class Scene;

void buildSplashScene(Scene& scene);
/// `playScene`: the build index the loading scene loads.
void buildLoadingScene(Scene& scene, int playScene);
