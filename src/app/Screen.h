#pragma once
// The play scene's screens, in the order of its screen table (`kScreens`, content/PlayScene.cpp),
// which checks at compile time that row i is Screen(i). The host numbers its screens by that row:
// the opening and the hub come first, the mini-games after them.
#include <cstddef>

enum class Screen : int {
    Opening,
    Hub,
    Hamster,
    Insects,
    Instruments,
    Drawing,
    Toolbox,
    Telescope,
    Count,  // not a screen: how many there are
};

inline constexpr std::size_t kScreenCount = static_cast<std::size_t>(Screen::Count);

/// The screen's row in the table: its number for the host and on the command line.
constexpr int screenIndex(Screen screen) { return static_cast<int>(screen); }
/// Whether the screen at `index` is a mini-game: one that goes back to the hub.
constexpr bool isMinigame(int index) {
    return index > screenIndex(Screen::Hub) && index < screenIndex(Screen::Count);
}
