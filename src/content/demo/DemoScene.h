#pragma once
// The engine demo: sprites in two sorting layers, a tweened and a shaking sprite, a line with
// round caps, particle bursts on a timer, a text, a butterfly that follows the pointer, a crate
// that falls onto a block, a waving skeleton, sprites that a press picks and tints, and a UI
// label and a button that plays a click.
// Shown until the game's own scenes take over, and with --demo.
#include <filesystem>
#include <string>
#include <vector>

class SceneManager;

class DemoScene {
public:
    /// Registers the demo under that build index; its files are read from `assets`.
    static void registerScene(SceneManager& scenes, int buildIndex,
                              const std::filesystem::path& assets);
    /// Builds the demo's objects in the scene being built.
    static void build(const std::filesystem::path& assets);
    /// Every file the demo reads, under the assets folder, for a page that fetches them first.
    static const std::vector<std::string>& files();
};
