/*
 * Flies a rocket from its first frame until it bursts or passes its height limit. awake finds the
 * components, start picks the picture and tilt and fixes the velocity, and update only moves the
 * rocket and checks the limit. Both endings settle the sound first, then report through onDestroy,
 * then destroy the object.
 */
#include "kit/Firework.h"

#include <cmath>

#include "audio/AutoDestroyAudio.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

void Firework::awake() {
    spriteRenderer = getComponent<SpriteRenderer>();
    autoDestroyAudio = getComponent<AutoDestroyAudio>();
}

void Firework::start() {
    setSprite();
    angle = static_cast<float>(Random::range(-10, 10));
    const float radians = glm::radians(angle);
    // The angle is measured from straight up, so sine gives the sideways part: -10 degrees gives
    // about -0.74 across and 4.19 up. The picture turns by the opposite sign because positive z
    // turns anticlockwise.
    vMove = Vec3(std::sin(radians) * VELOCITY, std::cos(radians) * VELOCITY, 0.f);
    transform().setEulerAngles({0.f, 0.f, -angle});
}

void Firework::update() {
    transform().translate(vMove * Time::deltaTime());
    if (transform().position().y > limitY) destroy();
}

void Firework::burst() {
    // Keeps onDestroy to a single report when burst and destroy are both called before the object
    // is gone.
    if (object().isDestroying()) return;
    if (ParticleSystem* effect = particleSystem.get()) {
        Object::instantiate(effect->object(), transform().position(), transform().rotation());
    }
    if (autoDestroyAudio) autoDestroyAudio->Play();
    if (onDestroy) onDestroy();
    Object::destroy(&object());
}

void Firework::destroy() {
    if (object().isDestroying()) return;
    if (autoDestroyAudio) autoDestroyAudio->destroy();
    if (onDestroy) onDestroy();
    Object::destroy(&object());
}

void Firework::changeColor(Color color, short colorType) {
    if (spriteRenderer) spriteRenderer->setColor(color);
    this->colorType = colorType;
}

void Firework::setLimitY(float limitY) { this->limitY = limitY; }

short Firework::getColor() const { return colorType; }

void Firework::setSprite() {
    if (!spriteRenderer || sprite.empty()) return;
    spriteRenderer->setSprite(sprite[Random::range(0, static_cast<int>(sprite.size()))]);
}
