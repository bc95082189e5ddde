#pragma once
// Loading what the scenes reference, by resource path without extension under assets/
// ("art/insects/ladybug", "audio/tap"). A missing file is logged and gives an empty handle, so a
// scene with a missing asset still runs. Sprites and clips come from the AssetCache: made while
// a screen is built, their pixels and samples load when the screen shows.
#include <memory>
#include <string>

class AudioClip;
class Sprite;

namespace kit {

/// Pivot (0.5, 0.5) unless given; 100 artwork pixels per unit whatever the density loaded.
std::shared_ptr<Sprite> sprite(const std::string& path, float pivotX = 0.5f, float pivotY = 0.5f);
std::shared_ptr<AudioClip> clip(const std::string& path);
/// The file of a resource path (with its extension), or empty when there is none.
std::string file(const std::string& path);

}  // namespace kit
