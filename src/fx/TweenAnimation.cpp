/*
 * Builds and configures the tweens of the animation components derived from this class.
 * transition() chains two tweens through a completion callback, replacing tweener when the second
 * begins, while rotateBy() and pulse() return a tween for the caller to store and configure.
 */
#include "fx/TweenAnimation.h"

void TweenAnimation::configure(Tween& t, const std::string& idPrefix,
                               std::function<void()> onDone) {
    t.ease(ease);
    // A repeating tween ignores onDone; only a single run reports its end.
    if (repeat)
        t.loops(infinite ? -1 : loops, loopType);
    else if (onDone)
        t.onComplete(std::move(onDone));
    if (delay > 0.f) t.delay(delay);
    t.id(idPrefix + name());
    if (!playInit) t.pause();
}

// With a range of 4 from x 0, phase one goes to 2 in half the duration and phase two from 2 to -2
// in the whole of it. Only phase two passes through configure(), so the delay, loops, id and pause
// apply from there.
void TweenAnimation::transition(bool local, const std::string& idPrefix, std::function<void()> turn,
                                std::function<void()> onDone) {
    const bool onX = transitionOrientation == OrientationType::X;
    auto coordinate = [this, local, onX] {
        const Vec3 p = local ? transform().localPosition() : transform().position();
        return onX ? p.x : p.y;
    };
    auto tweenTo = [this, local, onX](float to, float seconds) {
        if (local)
            return onX ? tween::localMoveX(transform(), to, seconds)
                       : tween::localMoveY(transform(), to, seconds);
        return onX ? tween::moveX(transform(), to, seconds)
                   : tween::moveY(transform(), to, seconds);
    };
    tweener = tweenTo(coordinate() + transitionRange * 0.5f * sign(), duration * 0.5f).ease(ease);
    Ref<TweenAnimation> self(this);
    tweener.onComplete([self, idPrefix, coordinate, tweenTo, turn, onDone] {
        // Checked before anything else, because coordinate and tweenTo hold a plain pointer to
        // this component.
        TweenAnimation* a = self.get();
        if (!a) return;
        if (turn) turn();
        // The coordinate is read again here, so phase two starts from where the object now is.
        a->tweener = tweenTo(coordinate() - a->transitionRange * a->sign(), a->duration);
        if (turn) a->tweener.onStepComplete(turn);
        a->configure(a->tweener, idPrefix, onDone);
    });
}

Tween TweenAnimation::rotateBy(float degrees) {
    const float z = transform().localPosition().z;
    return tween::rotate(transform(), {0.f, 0.f, z + degrees}, duration, rotateMode);
}

Tween TweenAnimation::pulse() { return tween::scale(transform(), scale, duration); }
