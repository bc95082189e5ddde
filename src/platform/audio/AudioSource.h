#pragma once
// AudioSource: plays an AudioClip for its object. The game's sounds are 2D: a source is heard
// centred at its volume wherever its object is (no panning, no fall-off with distance).
//
// Only an active, enabled source plays: play() on a disabled one does nothing, and disabling a
// source (or its object) stops it; destroying it stops the sound. Play-on-awake starts the clip
// at the source's first frame (after the code that built the object has set the clip) and again
// each time the source is enabled after that.
//
// Without an open AudioDevice a source is silent, yet isPlaying() and time() follow play, stop,
// pause, pitch, loop and the clip's length on the audio clock, as the mixer would: logic that
// waits for a sound's end runs the same with and without sound.
// Main thread only.
#include "platform/audio/AudioGroup.h"
#include "platform/audio/PlayHead.h"
#include "platform/core/Component.h"

#include <cstdint>
#include <memory>

class AudioClip;
class AudioDevice;
class AudioStream;

class AudioSource : public Component {
public:
    AudioSource();
    explicit AudioSource(std::shared_ptr<AudioClip> clip);
    /// Same clip and settings, a voice of its own, not playing.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    /// A different clip stops the one playing.
    void setClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    void setVolume(float volume);  // clamped to [0, 1]
    float pitch() const { return pitch_; }
    /// Playback rate: 2 plays twice as fast (an octave up) and ends in half the time.
    void setPitch(float pitch);  // clamped to [0.01, 8]
    bool loop() const { return loop_; }
    /// Turning looping off lets the pass that is playing finish.
    void setLoop(bool loop);
    bool mute() const { return mute_; }
    /// Silences the source without stopping it.
    void setMute(bool mute);
    AudioGroup group() const { return group_; }
    void setGroup(AudioGroup group);
    /// Silent through its own mute or its group's.
    bool silenced() const;
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool play) { playOnAwake_ = play; }

    /// Plays the clip from its start (restarting it when playing). Nothing without a clip or
    /// while the source is not active and enabled.
    void play();
    void stop();
    void pause();
    /// Continues after pause() from where it paused.
    void unPause();
    /// True from play() until the clip ends (never, when looping) or stop/pause. Stays true while
    /// the application is paused.
    bool isPlaying() const;
    /// Seconds into the clip; 0 when stopped.
    float time() const;

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void describe(nlohmann::json& out) const override;
    /// The device calls it when a group's mute changes.
    void applyGain();

private:
    AudioDevice* device() const;
    double now() const;
    /// The OpenAL source, made on first need; 0 when no device is open or none can be made.
    unsigned int voice();
    bool voiceAlive() const;

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    AudioGroup group_ = AudioGroup::Effects;
    bool playOnAwake_ = true;
    bool started_ = false;
    bool mixing_ = false;  // the playback since play() runs on the voice, else on head_
    bool warnedNoVoice_ = false;
    unsigned int voice_ = 0;
    std::uint64_t voiceGeneration_ = 0;  // the AudioDevice generation that owns voice_
    PlayHead head_;
    std::unique_ptr<AudioStream> stream_;  // the playback of a streamed clip
};
