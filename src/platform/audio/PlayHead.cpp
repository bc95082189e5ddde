/*
 * Reckons a position as an offset plus the time since an anchor multiplied by the rate, and works
 * it out when asked. Pausing or changing the rate or loop flag first folds the elapsed time into
 * the offset through settle(), so the old values hold up to that moment.
 */
#include "platform/audio/PlayHead.h"

#include <cmath>

void PlayHead::play(double now, double length) {
    state_ = State::Playing;
    length_ = length;
    offset_ = 0;
    anchor_ = now;
}

void PlayHead::pause(double now) {
    settle(now);
    // settle() stops a clip that has already run out, so a late pause cannot bring it back.
    if (state_ == State::Playing) state_ = State::Paused;
}

void PlayHead::resume(double now) {
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    anchor_ = now;
}

void PlayHead::setRate(double now, double rate) {
    settle(now);
    rate_ = rate;
}

void PlayHead::setLoop(double now, bool loop) {
    settle(now);
    loop_ = loop;
}

bool PlayHead::isPlaying(double now) const {
    return state_ == State::Playing && (loop_ || unwrapped(now) < length_);
}

double PlayHead::position(double now) const {
    if (state_ == State::Stopped) return 0;
    const double p = unwrapped(now);
    if (loop_) return length_ > 0 ? std::fmod(p, length_) : 0;
    return p < length_ ? p : 0;
}

double PlayHead::unwrapped(double now) const {
    return offset_ + (state_ == State::Playing ? (now - anchor_) * rate_ : 0);
}

void PlayHead::settle(double now) {
    if (state_ == State::Stopped) return;
    double p = unwrapped(now);
    if (loop_) {
        // With length 4, offset 3 and 2 s at rate 1.5, p is 6 and folds to 2. A zero length is
        // kept out of fmod, which would give NaN.
        p = length_ > 0 ? std::fmod(p, length_) : 0;
    } else if (p >= length_) {
        state_ = State::Stopped;
        p = 0;
    }
    offset_ = p;
    anchor_ = now;
}
