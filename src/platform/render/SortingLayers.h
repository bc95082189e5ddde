#pragma once
// The ordered list of sorting layer names: a renderer in a later layer draws above every
// renderer of an earlier one. "Default" is always in the list (appended when a list leaves it
// out). Each RenderSystem holds one; the game sets its list once at start-up, e.g.
//   RenderSystem::find()->sortingLayers().set({"Background", "Default", "Foreground", "UI"});
#include <string>
#include <string_view>
#include <vector>

class SortingLayers {
public:
    SortingLayers() : names_{"Default"} {}

    void set(std::vector<std::string> names);
    const std::vector<std::string>& names() const { return names_; }
    /// Position of a layer in the list; an unknown name counts as "Default".
    int indexOf(std::string_view name) const;
    bool contains(std::string_view name) const;

    /// The layers of the running engine's RenderSystem, or the built-in {"Default"} when there
    /// is no engine or no RenderSystem.
    static const SortingLayers& active();

private:
    std::vector<std::string> names_;
};
