/*
 * One endless sequence waits, moves the object and restarts its particle system there.
 */
#include "content/demo/BurstTimer.h"

#include "platform/core/Random.h"
#include "platform/render/ParticleSystem.h"

void BurstTimer::start() { startSequence("bursts", bursts()); }

Sequence BurstTimer::bursts() {
    while (true) {
        co_await waitSeconds(interval);
        auto* ps = getComponent<ParticleSystem>();
        if (!ps) continue;
        // With the default area, x lies between -4 and 4 and y between -2 and 2.
        const Vec2 at =
            areaCentre + Vec2(Random::range(-1.f, 1.f), Random::range(-1.f, 1.f)) * areaHalfSize;
        transform().setPosition({at.x, at.y, transform().position().z});
        ps->stop();  // a new cycle, with its burst at time 0
        ps->play();
    }
}
