#include "fx/AutoDestroyParticleSystem.h"

#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"

void AutoDestroyParticleSystem::start() {
    _particleSystem = getComponent<ParticleSystem>();
    if (!_particleSystem)
        Log::warn("AutoDestroyParticleSystem: no particle system on '{}'", name());
}

void AutoDestroyParticleSystem::update() {
    const ParticleSystem* ps = _particleSystem.get();
    // Gone only once its last particle is: an effect that has stopped emitting may still show.
    if (!ps || ps->isAlive() || isDestroying()) return;
    if (DestroyParent && object().parent()) Object::destroy(object().parent());
    Object::destroy(&object());
}
