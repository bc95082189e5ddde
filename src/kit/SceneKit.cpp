#include "kit/SceneKit.h"

#include "kit/Assets.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

namespace kit {

Object* spriteObject(const std::string& name, Object* parent, const std::string& spritePath,
                     Vec3 localPosition, const char* layer, int order, Vec2 pivot) {
    Object* o = Object::create(name, parent);
    o->transform().setLocalPosition(localPosition);
    auto* r = o->addComponent<SpriteRenderer>(sprite(spritePath, pivot.x, pivot.y));
    r->setSortingLayerName(layer);
    r->setSortingOrder(order);
    return o;
}

BoxCollider2D* fitBoxCollider(Object& object) {
    auto* box = object.addComponent<BoxCollider2D>();
    if (auto* r = object.getComponent<SpriteRenderer>(); r && r->sprite()) {
        const Vec2 size = r->sprite()->size();
        box->setSize(size);
        box->setOffset((Vec2(0.5f) - r->sprite()->pivot()) * size);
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

Ref<Transform> point(const std::string& name, Object* parent, Vec3 localPosition) {
    Object* o = Object::create(name, parent);
    o->transform().setLocalPosition(localPosition);
    return Ref<Transform>(&o->transform());
}

TextMesh* textObject(const std::string& name, Object* parent, Vec3 localPosition,
                     const char* layer) {
    Object* o = Object::create(name, parent);
    o->transform().setLocalPosition(localPosition);
    auto* text = o->addComponent<TextMesh>();
    text->setSortingLayerName(layer);
    return text;
}

ParticleSystem* particleObject(const std::string& name, Object* parent,
                               const std::string& spritePath, const char* layer, int order) {
    Object* o = Object::create(name, parent);
    auto* particles = o->addComponent<ParticleSystem>();
    particles->setSprite(sprite(spritePath));
    particles->setSortingLayerName(layer);
    particles->setSortingOrder(order);
    return particles;
}

}  // namespace kit
