/*
 * Assembles celebration objects in code: a confetti particle system, and an items generator with
 * the rocket it copies. The parts are chained by reference: the spark system is the rocket's burst
 * template, and the rocket is the generator's first item. Copies are made during play, so both
 * templates have to stay alive as long as the generator may launch.
 */
#include "kit/Fireworks.h"

#include "audio/AutoDestroyAudio.h"
#include "fx/AutoDestroyParticleSystem.h"
#include "kit/Assets.h"
#include "kit/Firework.h"
#include "kit/ItemsGenerator.h"
#include "kit/SceneKit.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"

namespace {
constexpr float kLaunchVolume = 0.6f;
}

ParticleSystem* makeConfetti(Object* screen, const std::string& sprite, Vec3 at, int order,
                             float minSize, float maxSize) {
    ParticleSystem* particles =
        kit::particleObject("Celebration", screen, sprite, SortingLayers::Foreground, order);
    particles->transform().setLocalPosition(at);
    ParticleSystem::Settings& s = particles->settings();
    s.duration = 1.5f;
    s.looping = false;
    s.playOnAwake = false;
    // Over 1.5 seconds this steady rate adds about 75 pieces (50 a second) to those of the opening
    // burst.
    s.rateOverTime = 50;
    s.bursts = {{0.f, 40, 50}};
    s.startLifetime = {3.f, 4.f};
    s.startSpeed = {0.5f, 2.f};
    s.startSize = {minSize, maxSize};
    s.startRotation = {0.f, 360.f};
    s.gravityModifier = 0.12f;
    s.direction = -90;
    s.spread = 120;
    s.radius = 8.f;
    s.colorEnd = Color(1, 1, 1, 0);
    return particles;
}

ItemsGenerator* makeFireworksGenerator(Object* screen, Object* templates, const FireworksArt& art) {
    // The spark shower a firework leaves when it bursts (copies are made at the rocket).
    ParticleSystem* burst = kit::particleObject("FireworkBurst", templates, art.spark,
                                                SortingLayers::Foreground, art.burstOrder);
    // playOnAwake is left at its default here, unlike for the confetti, because Firework::burst
    // only instantiates the copy and never tells it to play.
    ParticleSystem::Settings& s = burst->settings();
    s.duration = 0.2f;
    s.looping = false;
    s.rateOverTime = 0;
    s.bursts = {{0.f, 30, 40}};
    s.startLifetime = {0.6f, 1.f};
    s.startSpeed = {2.f, 4.f};
    s.startSize = {0.2f, 0.35f};
    s.gravityModifier = 0.2f;
    s.spread = 360;
    s.sizeEnd = 0.3f;
    s.colorEnd = Color(1, 1, 1, 0);
    // Each copy is made at the scene's root for one burst and goes once its sparks have.
    burst->object().addComponent<AutoDestroyParticleSystem>();

    // The first picture is only a starting one: Firework::start swaps in a random entry of the
    // list filled below.
    Object* rocket = kit::spriteObject("Firework", templates, art.rockets[0], {0, 0, 0},
                                       SortingLayers::Foreground, art.rocketOrder);
    rocket->addComponent<AutoDestroyAudio>()->audioClip = kit::clip(art.burstSound);
    auto* firework = rocket->addComponent<Firework>();
    for (const char* picture : art.rockets) firework->sprite.push_back(kit::sprite(picture));
    firework->particleSystem = burst;

    Object* o = Object::create("ItemsGenerator", screen);
    auto* source = o->addComponent<AudioSource>();
    source->setPlayOnAwake(false);
    source->setVolume(kLaunchVolume);
    auto* generator = o->addComponent<ItemsGenerator>();
    // Slots follow the generator's ITEM constants. Only ITEM_FIREWORK is filled, so this generator
    // must be played with that type from the top or bottom; a volley from the sides draws from
    // slots 1 to 3.
    generator->items = {firework, nullptr, nullptr, nullptr};
    generator->audioClipIgnition = kit::clip(art.ignitionSound);
    return generator;
}
