/*
 * Maps layer names to list positions, which serve as the first sort key of the draw order.
 */
#include "platform/render/SortingLayers.h"

#include "platform/core/Log.h"
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <functional>

void SortingLayers::set(std::vector<std::string> names) {
    names_ = std::move(names);
    // Appended last, so a list that omits Default draws it in front of its other layers.
    if (!contains(Default)) names_.push_back(Default);
    reported_.clear();
}

int SortingLayers::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == name) return static_cast<int>(i);
    }
    // Ends the recursion from the fallback below should Default itself be missing.
    if (name == Default) return 0;
    if (!reported_.contains(name)) {
        reported_.emplace(name);
        Log::error("unknown sorting layer '{}', drawn in Default", name);
    }
    return indexOf(Default);
}

bool SortingLayers::contains(std::string_view name) const {
    return std::find(names_.begin(), names_.end(), name) != names_.end();
}

const SortingLayers& SortingLayers::active() {
    // Shared fallback for renderers queried without a RenderSystem.
    static const SortingLayers builtIn;
    RenderSystem* rs = RenderSystem::find();
    return rs ? rs->sortingLayers() : builtIn;
}
