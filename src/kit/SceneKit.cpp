#include "kit/SceneKit.h"

#include "kit/Assets.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace kit {

Object* spriteObject(const std::string& name, Object* parent, const std::string& spritePath,
                     Vec3 localPosition, const std::string& layer, int order) {
    Object* o = Object::create(name, parent);
    o->transform().setLocalPosition(localPosition);
    auto* r = o->addComponent<SpriteRenderer>(sprite(spritePath));
    r->setSortingLayerName(layer);
    r->setSortingOrder(order);
    return o;
}

BoxCollider2D* fitBoxCollider(Object& object) {
    auto* box = object.addComponent<BoxCollider2D>();
    if (auto* r = object.getComponent<SpriteRenderer>(); r && r->sprite()) {
        box->setSize(r->sprite()->size());
    }
    return box;
}

AudioSource* audioSource(Object& object, const std::string& clipPath, float volume) {
    auto* a = object.addComponent<AudioSource>();
    a->setPlayOnAwake(false);
    a->setClip(clip(clipPath));
    a->setVolume(volume);
    return a;
}

}  // namespace kit
