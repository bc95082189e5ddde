#pragma once
// Makes sure files of the assets folder are there before they are read. On the desktop every
// file is there from the start; a browser page has only what it fetched at boot, and fetches the
// rest the first time it is asked for (WebPage::fetchAssets). Main thread only.
#include "platform/services/Resources.h"

#include <functional>
#include <string>
#include <vector>

class AssetFetch {
public:
    using Done = std::function<void()>;
    /// The resources (paths without extension, "Game/MultilangSounds/ENG/one"), each with the
    /// first of the kind's extensions the build has. `done` runs at once when they are all
    /// there, else between frames once each has arrived or failed (a failure is logged; a path
    /// the build has no file for is left to the reader, which says what is missing).
    static void resources(const std::vector<std::string>& paths, Resources::Kind kind, Done done);
};
