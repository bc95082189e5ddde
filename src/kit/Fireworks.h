#pragma once
// Builders for a screen's celebration: a confetti shower and the items generator with its firework
// template (rocket, burst sparks, sounds). Nothing plays until the screen's controller asks.
#include <string>

#include "platform/core/Math.h"

class ItemsGenerator;
class Object;
class ParticleSystem;

struct FireworksArt {
    /// The rocket pictures, one picked at random per firework.
    const char* rockets[3] = {"art/fireworks/rocket-red", "art/fireworks/rocket-blue",
                              "art/fireworks/rocket-green"};
    const char* spark = "art/fireworks/burst-spark";
    const char* burstSound = "audio/firework-burst";
    const char* ignitionSound = "audio/firework-ignition";
    int rocketOrder = 0;
    int burstOrder = 0;
};

/// Confetti of `sprite` falling over the whole width from `at`, particles `minSize`..`maxSize`.
ParticleSystem* makeConfetti(Object* screen, const std::string& sprite, Vec3 at, int order,
                             float minSize, float maxSize);
/// The generator on a new child of `screen`; the firework template goes under `templates`
/// (never the generator's own children, which it destroys on reset).
ItemsGenerator* makeFireworksGenerator(Object* screen, Object* templates, const FireworksArt& art);
