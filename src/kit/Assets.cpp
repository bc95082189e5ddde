/*
 * Turns resource paths into file names, sprites and sounds, with sprites and sounds served through
 * the current AssetCache.
 */
#include "kit/Assets.h"

#include "kit/AssetCache.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/Sprite.h"
#include "platform/services/Platform.h"
#include "platform/services/Resources.h"

namespace kit {

std::string file(const std::string& path) {
    auto resolved = Platform::current().resources().resolve(path);
    return resolved ? resolved->string() : std::string();
}

std::shared_ptr<Sprite> sprite(const std::string& path, float pivotX, float pivotY) {
    auto art = AssetCache::current().art(path);
    if (!art) return nullptr;
    // The pivot goes into the Sprite made here, not into the cached art, so one picture can serve
    // callers with different pivots.
    return Sprite::create(art->texture, Vec2(pivotX, pivotY), art->pixelsPerUnit);
}

std::shared_ptr<AudioClip> clip(const std::string& path) {
    return AssetCache::current().clip(path);
}

}  // namespace kit
