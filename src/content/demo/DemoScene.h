#pragma once
// The engine demo: sprites in two sorting layers, a tweened and a shaking sprite, a line with
// round caps, particle bursts on a timer, a text, and a butterfly that follows the pointer.
// Shown until the game's own scenes take over, and with --demo.
#include <filesystem>

class SceneManager;

class DemoScene {
public:
    /// Registers the demo under that build index; art is read from `assets`/art/demo.
    static void registerScene(SceneManager& scenes, int buildIndex,
                              const std::filesystem::path& assets);
    /// Builds the demo's objects in the scene being built.
    static void build(const std::filesystem::path& assets);
};
