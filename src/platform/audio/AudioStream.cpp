/*
 * Streams a clip through a few OpenAL buffers, decoding it piece by piece. The constructor fills
 * the queue and starts the voice; refillAll(), which AudioDevice calls, then takes back played
 * buffers, decodes the next frames into them and queues them again. played_ counts the frames that
 * have left the queue, and position() adds the voice's offset to it. ended_ means the decoder has
 * no more to give, which tells a finished stream from one whose queue ran dry.
 */
#include "platform/audio/AudioStream.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDecoder.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"

#include <AL/al.h>

#include <algorithm>

namespace {
// Holds only streams that got both a decoder and buffers; each removes itself in its destructor,
// so no pointer here dangles.
std::vector<AudioStream*> liveStreams;
}

AudioStream::AudioStream(const AudioClip& clip, unsigned int voice, bool loop)
    : decoder_(clip.openDecoder()),
      voice_(voice),
      generation_(AudioDevice::openGeneration()),
      loop_(loop),
      format_(clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16),
      channels_(clip.channels()),
      frequency_(clip.frequency()),
      clipFrames_(clip.frames()) {
    if (!decoder_) return;
    alGetError();
    buffers_.resize(kBuffers);
    alGenBuffers(kBuffers, buffers_.data());
    if (alGetError() != AL_NO_ERROR) {
        // Empty buffers_ tells the destructor that there is nothing to release.
        buffers_.clear();
        decoder_.reset();
        Log::warn("audio: no OpenAL buffers left to stream '{}'; it plays silently", clip.name());
        return;
    }
    // The stream loops by rewinding its decoder; a looping source would replay the queue.
    alSourcei(voice_, AL_LOOPING, AL_FALSE);
    // Unbinds any buffer left from a clip played whole, since OpenAL does not queue onto a source
    // that holds one.
    alSourcei(voice_, AL_BUFFER, 0);
    for (ALuint buffer : buffers_) {
        // A clip shorter than the full queue runs out here and leaves the remaining buffers
        // unused.
        if (!queue(buffer)) break;
    }
    alSourcePlay(voice_);
    liveStreams.push_back(this);
}

AudioStream::~AudioStream() {
    std::erase(liveStreams, this);
    // Once the device is gone its buffers went with it, and the ids may belong to a newer device.
    if (buffers_.empty() || !alive()) return;
    alSourceStop(voice_);
    alSourcei(voice_, AL_BUFFER, 0);  // unqueues every buffer, so they can go
    alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
}

bool AudioStream::alive() const { return generation_ == AudioDevice::openGeneration(); }

// Fills one buffer's worth of frames and carries on across the loop point. With 100 frames left in
// a looping clip, it reads those, gets 0, rewinds and fills the rest from the start, so the seam
// lies inside a buffer and leaves no gap. Fewer frames come back only when the stream ends.
std::size_t AudioStream::decodeNext() {
    const auto channels = static_cast<std::size_t>(channels_);
    pending_.resize(kBufferFrames * channels);
    std::size_t got = 0;
    bool rewound = false;
    while (got < kBufferFrames && !ended_) {
        const std::size_t n = decoder_->read(pending_.data() + got * channels, kBufferFrames - got);
        got += n;
        if (n > 0) {
            // Progress clears the flag, so a clip shorter than one buffer can rewind several times
            // in a single call.
            rewound = false;
            continue;
        }
        // A rewind that yields nothing would spin: the file has gone empty under us.
        if (!loop_ || rewound) {
            ended_ = true;
        } else if (!decoder_->seek(0)) {
            Log::error("audio: a streamed clip cannot rewind; its loop ends here");
            ended_ = true;
        } else {
            rewound = true;
        }
    }
    return got;
}

bool AudioStream::queue(unsigned int buffer) {
    const std::size_t frames = decodeNext();
    if (frames == 0) return false;
    alBufferData(
        buffer, format_, pending_.data(),
        static_cast<ALsizei>(frames * static_cast<std::size_t>(channels_) * sizeof(std::int16_t)),
        frequency_);
    alSourceQueueBuffers(voice_, 1, &buffer);
    // Mirrors the voice's queue in order; refill() relies on the front entry matching the buffer
    // it unqueues.
    queuedFrames_.push_back(frames);
    return true;
}

void AudioStream::setLoop(bool loop) {
    if (loop == loop_) return;
    loop_ = loop;
    // What is queued already holds the next pass (or the end of this one): decode afresh from
    // where the source is, so the pass that plays is the last one, or the loop goes on.
    if ((!loop_ || ended_) && ok() && alive()) restartAt(position());
}

void AudioStream::restartAt(std::int64_t frame) {
    ALint state = 0;
    alGetSourcei(voice_, AL_SOURCE_STATE, &state);
    // Both flags are read before the stop below, which would wipe out the state they depend on.
    const bool wasPlaying = playing();
    const bool wasPaused = paused_ || state == AL_PAUSED;
    alSourceStop(voice_);
    alSourcei(voice_, AL_BUFFER, 0);
    queuedFrames_.clear();
    // The new queue counts its offset from 0, so played_ has to hold the starting frame.
    played_ = frame;
    ended_ = !decoder_->seek(frame);
    if (ended_) Log::error("audio: a streamed clip cannot seek; it stops here");
    for (ALuint buffer : buffers_) {
        if (!queue(buffer)) break;
    }
    if (wasPlaying || wasPaused) alSourcePlay(voice_);
    // OpenAL pauses only a playing source, so a paused stream is started first and then paused at
    // its new place.
    if (wasPaused) alSourcePause(voice_);
}

void AudioStream::refill() {
    if (!ok() || !alive()) return;
    ALint processed = 0;
    alGetSourcei(voice_, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0 && !queuedFrames_.empty(); --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(voice_, 1, &buffer);
        played_ += static_cast<std::int64_t>(queuedFrames_.front());
        queuedFrames_.erase(queuedFrames_.begin());
        // After the end, buffers stay out of the queue and the voice plays out what is left.
        if (!ended_) queue(buffer);
    }
    ALint state = 0;
    alGetSourcei(voice_, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED && !paused_ && !queuedFrames_.empty()) alSourcePlay(voice_);  // ran dry
}

void AudioStream::pause() {
    if (!ok() || !alive() || !playing()) return;
    paused_ = true;
    alSourcePause(voice_);
}

void AudioStream::resume() {
    if (!paused_ || !ok() || !alive()) return;
    paused_ = false;
    ALint state = 0;
    alGetSourcei(voice_, AL_SOURCE_STATE, &state);
    if (state == AL_PAUSED) alSourcePlay(voice_);  // a starved one restarts at the next refill
}

bool AudioStream::playing() const {
    if (!ok() || !alive() || paused_) return false;
    ALint state = 0;
    alGetSourcei(voice_, AL_SOURCE_STATE, &state);
    // A stopped voice with more to decode has only run dry, and the next refill starts it again,
    // so it still counts as playing.
    return state == AL_PLAYING || (state == AL_STOPPED && !ended_);
}

std::int64_t AudioStream::position() const {
    if (!ok() || !alive()) return 0;
    ALint state = 0;
    alGetSourcei(voice_, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED && ended_) return 0;
    ALint offset = 0;
    alGetSourcei(voice_, AL_SAMPLE_OFFSET, &offset);
    const std::int64_t p = played_ + offset;
    // played_ keeps growing over the loops: 2300 played plus an offset of 50 in a 1000-frame clip
    // gives 350. Without a known length the sum is returned as it is.
    return clipFrames_ > 0 ? p % clipFrames_ : p;
}

void AudioStream::refillAll() {
    for (AudioStream* stream : liveStreams) stream->refill();
}
