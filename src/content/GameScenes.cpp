/*
 * Scene builders are registered as lambdas under fixed build indices, and the options are captured
 * by copy, so a later build does not depend on the caller's object.
 */
#include "content/GameScenes.h"

#include "content/IntroScenes.h"
#include "content/PlayScene.h"
#include "platform/core/SceneManager.h"

void GameScenes::registerScenes(SceneManager& scenes, const PlaySceneOptions& play) {
    scenes.registerScene(kSplash, "Splash", [](Scene& scene) { buildSplashScene(scene); });
    scenes.registerScene(kLoading, "Loading", [ready = play.filesArrived](Scene& scene) {
        buildLoadingScene(scene, kPlay, ready);
    });
    scenes.registerScene(kPlay, "Play", [play](Scene& scene) { buildPlayScene(scene, play); });
}
