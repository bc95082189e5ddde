/*
 * One endless sequence waits, stops the body and puts it back at the position saved in start().
 */
#include "content/demo/BodyDropper.h"

#include "platform/physics/Rigidbody2D.h"

void BodyDropper::start() {
    dropPoint_ = transform().position();
    startSequence("drops", drops());
}

Sequence BodyDropper::drops() {
    while (true) {
        co_await waitSeconds(interval);
        auto* body = getComponent<Rigidbody2D>();
        // The wait comes first in the loop, so a missing body cannot make it spin.
        if (!body) continue;
        body->setVelocity({0, 0});
        body->setAngularVelocity(0);
        body->setRotation(0);
        // The moved transform reaches the body at the next sync.
        transform().setPosition(dropPoint_);
    }
}
