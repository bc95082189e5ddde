#pragma once
// Small builders for scene content: what a scene editor would do by hand, in code.
#include "platform/core/Math.h"

#include <memory>
#include <string>

class AudioSource;
class BoxCollider2D;
class Object;
class Sprite;
class SpriteRenderer;
class TextMesh;

namespace kit {

/// A child object with a sprite renderer at a local position, in a sorting layer and order.
Object* spriteObject(const std::string& name, Object* parent, const std::string& spritePath,
                     Vec3 localPosition, const std::string& layer = "Default", int order = 0);
/// A box collider sized to the object's sprite.
BoxCollider2D* fitBoxCollider(Object& object);
/// An audio source that does not play on its own.
AudioSource* audioSource(Object& object, const std::string& clipPath, float volume = 1.f);

}  // namespace kit
