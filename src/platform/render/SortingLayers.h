#pragma once
// The ordered list of sorting layer names: a renderer in a later layer draws above every
// renderer of an earlier one. "Default" is always in the list (appended when a list leaves it
// out). Each RenderSystem holds one; the game sets its list once at start-up, e.g.
//   RenderSystem::find()->sortingLayers().set({Background, Default, Foreground, UI});
// A name not in the list is drawn in "Default" and logged as an error once per name.
#include <set>
#include <string>
#include <string_view>
#include <vector>

class SortingLayers {
public:
    // The game's layers, back to front.
    static constexpr const char* Background = "Background";
    static constexpr const char* Default = "Default";
    static constexpr const char* Foreground = "Foreground";
    static constexpr const char* UI = "UI";

    SortingLayers() : names_{Default} {}

    void set(std::vector<std::string> names);
    const std::vector<std::string>& names() const { return names_; }
    /// Position of a layer in the list; an unknown name counts as "Default" (and is logged).
    int indexOf(std::string_view name) const;
    bool contains(std::string_view name) const;

    /// The layers of the running engine's RenderSystem, or the built-in {"Default"} when there
    /// is no engine or no RenderSystem.
    static const SortingLayers& active();

private:
    std::vector<std::string> names_;
    /// Unknown names already logged, so a renderer drawn every frame logs once.
    mutable std::set<std::string, std::less<>> reported_;
};
