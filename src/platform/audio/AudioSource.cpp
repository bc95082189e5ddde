/*
 * Plays a clip on an OpenAL source, here called the voice, or on head_, which only keeps time when
 * the mixer cannot take the clip. play() chooses and records the choice in mixing_; pausing,
 * resuming and the queries follow it until the next play() or stop(). On the voice, a streamed
 * clip runs through stream_ and any other through its buffer. Settings are stored here and passed
 * to both sides, so they hold whichever one plays next. The voice is made on first need, kept
 * between plays, and ignored once its device has closed.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioStream.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <AL/al.h>
#include <nlohmann/json.hpp>

#include <algorithm>

AudioSource::AudioSource() = default;

AudioSource::AudioSource(std::shared_ptr<AudioClip> clip) : clip_(std::move(clip)) {}

AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_),
      mute_(other.mute_),
      group_(other.group_),
      playOnAwake_(other.playOnAwake_) {
    // head_ is not copied, so it takes its rate and loop from the copied settings. voice_,
    // mixing_, stream_ and started_ keep their defaults, which leaves the copy stopped and waiting
    // for its own start().
    head_.setRate(0, pitch_);
    head_.setLoop(0, loop_);
}

AudioSource::~AudioSource() {
    // The stream works on voice_, so it has to go before the voice is deleted.
    stream_.reset();
    if (voiceAlive()) {
        alSourceStop(voice_);
        alDeleteSources(1, &voice_);
    }
}

// Looked up on each call and not stored, so a device that is replaced or removed leaves no
// dangling pointer here.
AudioDevice* AudioSource::device() const {
    return Engine::find() ? Engine::current().findSystem<AudioDevice>() : nullptr;
}

double AudioSource::now() const {
    if (const AudioDevice* d = device()) return d->clock();
    return Engine::find() ? Engine::current().clock().unscaledTime : 0;
}

bool AudioSource::voiceAlive() const {
    return voice_ != 0 && voiceGeneration_ == AudioDevice::openGeneration();
}

unsigned int AudioSource::voice() {
    if (voiceAlive()) return voice_;
    // The id belonged to a closed device and went with it, so it is forgotten, not deleted.
    voice_ = 0;
    const std::uint64_t generation = AudioDevice::openGeneration();
    if (generation == 0) return 0;
    // Clears any older error, so that the check below reports on alGenSources alone.
    alGetError();
    ALuint id = 0;
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR) {
        // Warns once per source, though later calls try again and may succeed once other voices
        // are freed.
        if (!warnedNoVoice_) {
            warnedNoVoice_ = true;
            Log::warn("audio: no OpenAL source left for '{}'; it plays silently", name());
        }
        return 0;
    }
    voice_ = id;
    voiceGeneration_ = generation;
    // Relative to the listener at its position, with no fall-off: heard centred, never panned.
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(id, AL_POSITION, 0, 0, 0);
    alSourcef(id, AL_ROLLOFF_FACTOR, 0);
    // Brings a new voice up to date with settings changed before it existed.
    alSourcef(id, AL_PITCH, pitch_);
    alSourcei(id, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
    applyGain();
    return id;
}

void AudioSource::applyGain() {
    // A gain of 0 leaves the voice running, so a muted sound keeps advancing and ends on time.
    if (voiceAlive()) alSourcef(voice_, AL_GAIN, silenced() ? 0.f : volume_);
}

bool AudioSource::silenced() const {
    const AudioDevice* d = device();
    return mute_ || (d && d->groupMuted(group_));
}

void AudioSource::setGroup(AudioGroup group) {
    group_ = group;
    applyGain();
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    stop();
    // OpenAL will not delete a buffer that a source still holds, so it is detached before clip_
    // lets go of the old clip. It is also refused on a playing source, hence the stop() first.
    if (voiceAlive()) alSourcei(voice_, AL_BUFFER, 0);
    clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
    applyGain();
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    applyGain();
}

void AudioSource::setPitch(float pitch) {
    pitch_ = std::clamp(pitch, 0.01f, 8.f);
    head_.setRate(now(), pitch_);
    if (voiceAlive()) alSourcef(voice_, AL_PITCH, pitch_);
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    head_.setLoop(now(), loop_);
    // AL_LOOPING on the voice would repeat the queued pieces and not the whole clip, so a stream
    // is told to loop by itself.
    if (stream_) {
        stream_->setLoop(loop_);
    } else if (voiceAlive()) {
        alSourcei(voice_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
    }
}

void AudioSource::play() {
    if (!clip_ || !isActiveAndEnabled()) return;
    // Clears stream_ and mixing_, so the branches below only have to record success.
    stop();
    if (clip_->streamed()) {
        if (voice() != 0) stream_ = std::make_unique<AudioStream>(*clip_, voice_, loop_);
        if (stream_ && !stream_->ok()) stream_.reset();
        mixing_ = stream_ != nullptr;
    } else if (const unsigned int buffer = clip_->buffer(); buffer != 0 && voice() != 0) {
        // Set again here because setLoop() does not touch the voice while a stream plays, so its
        // flag may be out of date.
        alSourcei(voice_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
        alSourcei(voice_, AL_BUFFER, static_cast<ALint>(buffer));
        clip_->attach(voice_);
        alSourcePlay(voice_);
        mixing_ = true;
    }
    // Reached with no device, no free voice, no buffer or a failed stream; the clip's length lets
    // head_ end the sound on time.
    if (!mixing_) head_.play(now(), clip_->length());
}

void AudioSource::stop() {
    stream_.reset();
    if (mixing_ && voiceAlive()) alSourceStop(voice_);
    mixing_ = false;
    head_.stop();
}

void AudioSource::pause() {
    if (!mixing_) {
        head_.pause(now());
    } else if (stream_) {
        stream_->pause();
    } else if (voiceAlive() && isPlaying()) {
        alSourcePause(voice_);
    }
}

void AudioSource::unPause() {
    if (!mixing_) {
        head_.resume(now());
        return;
    }
    if (stream_) {
        stream_->resume();
        return;
    }
    if (!voiceAlive()) return;
    ALint state = 0;
    alGetSourcei(voice_, AL_SOURCE_STATE, &state);
    // Only a paused voice is started: alSourcePlay would send a playing one back to its beginning
    // and replay one that has ended.
    if (state == AL_PAUSED) alSourcePlay(voice_);
}

bool AudioSource::isPlaying() const {
    if (!mixing_) return head_.isPlaying(now());
    // When the device closes during playback, the sound counts as ended and does not move over to
    // head_.
    if (!voiceAlive()) return false;
    if (stream_) return stream_->playing();
    ALint state = 0;
    alGetSourcei(voice_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

float AudioSource::time() const {
    if (!mixing_) return static_cast<float>(head_.position(now()));
    if (!voiceAlive()) return 0;
    // The stream's position is in frames: 22050 at 44100 Hz is 0.5 s.
    if (stream_) return static_cast<float>(double(stream_->position()) / clip_->frequency());
    ALfloat seconds = 0;
    alGetSourcef(voice_, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void AudioSource::start() {
    started_ = true;
    // A play() made before the first frame is left running, not restarted.
    if (playOnAwake_ && !isPlaying()) play();
}

void AudioSource::onEnable() {
    // Enabling before start() has run does nothing, which leaves the first play to start().
    if (started_ && playOnAwake_) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::describe(nlohmann::json& out) const {
    out["clip"] = clip_ ? clip_->name() : "";
    out["playing"] = isPlaying();
    out["volume"] = volume_;
    out["loop"] = loop_;
    // The key is written only when the source is silenced, by its own mute or its group's.
    if (silenced()) out["silenced"] = true;
}
