#include "kit/Assets.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/services/Platform.h"
#include "platform/services/Resources.h"

namespace kit {

std::string file(const std::string& path) {
    auto resolved = Platform::current().resources().resolve(path);
    return resolved ? resolved->string() : std::string();
}

std::shared_ptr<Sprite> sprite(const std::string& path, float pivotX, float pivotY) {
    auto resolved = Platform::current().resources().resolve(path, Resources::Kind::Image);
    if (!resolved) {
        Log::error("missing sprite '{}'", path);
        return nullptr;
    }
    auto whole = Sprite::load(resolved->string());
    if (!whole || (pivotX == 0.5f && pivotY == 0.5f)) return whole;
    return Sprite::create(whole->texture(), Vec2(pivotX, pivotY));
}

std::shared_ptr<AudioClip> clip(const std::string& path) {
    auto resolved = Platform::current().resources().resolve(path, Resources::Kind::Audio);
    if (!resolved) {
        Log::error("missing sound '{}'", path);
        return nullptr;
    }
    return AudioClip::load(resolved->string());
}

}  // namespace kit
