#pragma once
// PlayHead: where a clip's playback is, reckoned on a clock, for a source whose sound is not
// mixed (no open device). It follows the clip's length, the rate (pitch) and the loop flag the way
// the mixer does, so isPlaying() and time() read the same with and without a device: a sound that
// does not loop ends after length / rate seconds; turning looping off lets the current pass
// finish. Times are seconds on any clock that only moves forward.
class PlayHead {
public:
    /// Starts from the beginning of a clip `length` seconds long.
    void play(double now, double length);
    void stop() { state_ = State::Stopped; }
    void pause(double now);
    void resume(double now);
    void setRate(double now, double rate);
    void setLoop(double now, bool loop);

    bool isPlaying(double now) const;
    bool isPaused() const { return state_ == State::Paused; }
    /// Seconds into the clip; 0 when stopped or ended.
    double position(double now) const;

private:
    enum class State { Stopped, Playing, Paused };

    double unwrapped(double now) const;
    /// Folds the time played so far into offset_, so a new rate or loop flag applies from now.
    void settle(double now);

    State state_ = State::Stopped;
    double length_ = 0;
    double rate_ = 1;
    bool loop_ = false;
    double offset_ = 0;  // clip seconds at anchor_
    double anchor_ = 0;
};
