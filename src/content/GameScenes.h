#pragma once
// The game's scenes by build index: the splash opens the game and hands over to the loading
// scene, which loads the play scene in the background and fades into it.
struct PlaySceneOptions;
class SceneManager;

namespace GameScenes {
inline constexpr int kSplash = 0;
inline constexpr int kLoading = 1;
inline constexpr int kPlay = 2;
/// The first build index free for other scenes.
inline constexpr int kCount = 3;

void registerScenes(SceneManager& scenes, const PlaySceneOptions& play);
}  // namespace GameScenes
