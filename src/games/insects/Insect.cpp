#include "games/insects/Insect.h"

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenWait.h"

void Insect::awake() { restingScale = transform().localScale(); }

void Insect::start() {
    if (id == SPIDER) {
        if (move) {
            tween::moveY(transform(), Random::range(3.f, 4.f), 1.f);
            startSequence("destroySpider", destroySpider());
        }
        return;
    }
    if (!spawnedLeft) transform().setEulerAngles({0.f, 180.f, 0.f});
}

void Insect::update() {
    if (id == SPIDER || !move) return;
    const float step = speed * Time::deltaTime();
    transform().translate({spawnedLeft ? step : -step, 0.f, 0.f});
    const float x = transform().position().x;
    // Only the edge ahead counts, so a creature that starts beyond the edge behind it is not
    // destroyed at once.
    if ((spawnedLeft && x1 && x > x1->position().x) ||
        (!spawnedLeft && x2 && x < x2->position().x)) {
        Object::destroy(&object());
    }
}

void Insect::anim() {
    pulse.kill();
    // The target is absolute: a resting scale of 0.6 grows to 0.7 however far the killed pulse had
    // got.
    pulse = tween::scale(transform(), restingScale + Vec3(0.1f), 0.2f).onComplete([this] {
        pulse = tween::scale(transform(), restingScale, 0.2f);
    });
}

void Insect::stopPulse() {
    pulse.kill();
    transform().setLocalScale(restingScale);
}

Sequence Insect::animateInBottle() {
    for (;;) {
        if (id != SPIDER) {
            tween::shakePosition(transform(), 2.f, 0.2f, 5, 90.f, false, true);
        } else if (const float local = transform().localPosition().x;
                   local > -2.5f && local < 0.5f) {
            tween::moveX(transform(), transform().position().x + 1.f, 3.f).onComplete([this] {
                tween::moveX(transform(), transform().position().x - 1.f, 3.f);
            });
        }
        co_await waitSeconds(2.f);
    }
}

Sequence Insect::destroySpider() {
    co_await waitSeconds(4.f);
    const bool gone = co_await tween::moveY(transform(), 8.f, 1.f);
    if (gone) Object::destroy(&object());
}
