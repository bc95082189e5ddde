#pragma once
// Removes a finished particle effect (and, with DestroyParent, the object it hangs under): put
// it on a burst that is made for one use.
#include "platform/core/Component.h"

class ParticleSystem;

class AutoDestroyParticleSystem : public Component {
public:
    bool DestroyParent = false;
    Ref<ParticleSystem> _particleSystem;

    void start() override;
    void update() override;
};
