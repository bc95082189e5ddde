/*
 * Two separate scrollers that shift objects by speed times frame time and wrap them. One works on
 * a list of objects with fixed bounds, the other on the children of two containers with markers
 * whose x is read again each frame, so the markers may move. Wrapping sets the position to the
 * bound itself and drops any overshoot.
 */
#include "camera/ParallaxManager.h"

#include "platform/core/Time.h"

void ParallaxManager::update() {
    const float dx = speed * Time::deltaTime();
    for (const Ref<Object>& ref : obj) {
        Object* o = ref.get();
        if (!o) continue;
        Vec3 p = o->transform().position();
        p.x += dx;
        // With bounds -10 and 10, an object reaching 10.3 goes to -10. The comparisons are strict,
        // so an object resting on a bound is not wrapped again.
        if (p.x < x1)
            p.x = x2;
        else if (p.x > x2)
            p.x = x1;
        o->transform().setPosition(p);
    }
}

void GameParallax::update() {
    if (!x1 || !x2) return;
    const float exitX = x1->position().x, entryX = x2->position().x;
    if (Object* o = obj.get()) moveChildren(*o, exitX, entryX);
    if (Object* o = obj2.get()) moveChildren(*o, exitX, entryX);
}

void GameParallax::moveChildren(Object& container, float exitX, float entryX) {
    const float dx = speed * Time::deltaTime();
    for (std::size_t i = 0; i < container.childCount(); ++i) {
        Transform& t = container.child(i)->transform();
        Vec3 p = t.position();
        p.x += dx;
        // Just the right side is tested, so speed has to be positive for children to come round.
        if (p.x > exitX) p.x = entryX;
        t.setPosition(p);
    }
}
