/*
 * Turns encoded audio into clips that are either decoded whole to 16-bit samples or kept encoded
 * for streaming. The factories open a decoder, and create() or unloaded() picks the form. Decoded
 * samples arrive through decoded() or fill() and go to buffer(), which uploads them to OpenAL and
 * drops the local copy; streamed clips hand out decoders through openDecoder() instead. A buffer
 * id means something only on the device generation that made it, so bufferGeneration_ is compared
 * before the id is used.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/AudioDecoder.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"

#include <AL/al.h>

#include <algorithm>

namespace {
// Reads to the end rather than trusting the reported length, which some containers only
// estimate.
std::vector<std::int16_t> decodeWhole(AudioDecoder& decoder) {
    std::vector<std::int16_t> samples;
    const auto channels = static_cast<std::size_t>(decoder.channels());
    // The reported length only presizes the vector. A value of 2^28 frames or more is ignored, so
    // an absurd header reserves nothing and the vector simply grows as data arrives.
    if (decoder.reportedFrames() > 0 && decoder.reportedFrames() < (std::int64_t{1} << 28))
        samples.reserve(static_cast<std::size_t>(decoder.reportedFrames()) * channels);
    std::vector<std::int16_t> chunk(4096 * channels);
    // read() counts frames, not values: 1000 stereo frames append 2000 values. Zero ends the loop.
    while (const std::size_t got = decoder.read(chunk.data(), 4096))
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + got * channels);
    return samples;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::create(std::string name, AudioDecoder& decoder,
                                             Storage storage) {
    if (decoder.channels() < 1 || decoder.channels() > 2) {
        Log::error("audio: clip '{}' has {} channels; only mono and stereo play", name,
                   decoder.channels());
        return nullptr;
    }
    // A streamed clip takes its length from the header, so a file without a known length is
    // decoded whole even when Streamed was asked for.
    const bool knownLength = decoder.reportedFrames() > 0 && decoder.frequency() > 0;
    // With Auto at 44100 Hz the limit is 5 * 44100 = 220500 frames; a clip of exactly that length
    // streams.
    const bool stream =
        knownLength && (storage == Storage::Streamed ||
                        (storage == Storage::Auto && double(decoder.reportedFrames()) >=
                                                         kStreamFromSeconds * decoder.frequency()));
    if (stream) {
        std::shared_ptr<AudioClip> clip(new AudioClip(
            std::move(name), decoder.channels(), decoder.frequency(), decoder.reportedFrames()));
        clip->streamed_ = true;
        return clip;
    }
    return decoded(std::move(name),
                   {decodeWhole(decoder), decoder.channels(), decoder.frequency(), {}});
}

std::shared_ptr<AudioClip> AudioClip::fromFile(const std::filesystem::path& path,
                                               std::unique_ptr<AudioDecoder> decoder,
                                               Storage storage) {
    auto clip = create(path.stem().string(), *decoder, storage);
    // create() has read no samples from the decoder of a streamed clip, so it still stands at the
    // first frame and can serve the first playback. For a decoded clip it is used up and freed on
    // return.
    if (clip && clip->streamed_) {
        clip->path_ = path;
        clip->headerDecoder_ = std::move(decoder);
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::load(const std::filesystem::path& path, Storage storage) {
    std::string error;
    auto decoder = AudioDecoder::open(path, error);
    if (!decoder) {
        Log::error("audio: cannot load '{}': {}", path.string(), error);
        return nullptr;
    }
    return fromFile(path, std::move(decoder), storage);
}

std::shared_ptr<AudioClip> AudioClip::fromMemory(std::string name, std::span<const std::byte> data,
                                                 Storage storage) {
    std::string error;
    auto decoder = AudioDecoder::open(data, error);
    if (!decoder) {
        Log::error("audio: cannot decode clip '{}': {}", name, error);
        return nullptr;
    }
    auto clip = create(std::move(name), *decoder, storage);
    // The caller's memory need not outlive this call, so a streamed clip takes a copy. path_ stays
    // empty, which is how openDecoder() knows to read bytes_.
    if (clip && clip->streamed_) clip->bytes_.assign(data.begin(), data.end());
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::unloaded(const std::filesystem::path& path) {
    std::string error;
    auto decoder = AudioDecoder::open(path, error);
    if (!decoder) {
        Log::error("audio: cannot load '{}': {}", path.string(), error);
        return nullptr;
    }
    const bool knownLength = decoder->reportedFrames() > 0 && decoder->frequency() > 0;
    // The same limit as in create(), so a long file comes back streamed. One of unknown length is
    // decoded right away, because its length can only be found by decoding.
    if (!knownLength ||
        double(decoder->reportedFrames()) >= kStreamFromSeconds * decoder->frequency())
        return fromFile(path, std::move(decoder), Storage::Auto);
    if (decoder->channels() < 1 || decoder->channels() > 2) {
        Log::error("audio: clip '{}' has {} channels; only mono and stereo play",
                   path.stem().string(), decoder->channels());
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip(path.stem().string(), decoder->channels(),
                                                  decoder->frequency(), decoder->reportedFrames()));
    clip->loaded_ = false;
    return clip;
}

// Touches no clip and no OpenAL state, and returns failures in `error` for decoded() or fill() to
// log.
AudioClip::Samples AudioClip::decode(const std::filesystem::path& path) {
    Samples s;
    auto decoder = AudioDecoder::open(path, s.error);
    if (!decoder) return s;
    s.channels = decoder->channels();
    s.frequency = decoder->frequency();
    s.data = decodeWhole(*decoder);
    if (s.data.empty()) s.error = "it holds no sound";
    return s;
}

std::shared_ptr<AudioClip> AudioClip::decoded(std::string name, Samples samples) {
    if (samples.data.empty() || samples.channels < 1 || samples.channels > 2 ||
        samples.frequency <= 0) {
        Log::error("audio: clip '{}' holds no sound{}", name,
                   samples.error.empty() ? "" : " (" + samples.error + ")");
        return nullptr;
    }
    // Counted from the samples themselves, not the header: 88200 stereo values are 44100 frames.
    const auto frames = static_cast<std::int64_t>(samples.data.size()) / samples.channels;
    std::shared_ptr<AudioClip> clip(
        new AudioClip(std::move(name), samples.channels, samples.frequency, frames));
    clip->samples_ = std::move(samples.data);
    clip->buffer();  // upload now when a device is open, so the first play costs nothing
    return clip;
}

bool AudioClip::fill(Samples samples) {
    // A clip that needs no samples drops the ones offered and reports success.
    if (streamed_ || loaded_) return true;
    if (samples.data.empty() || samples.channels != channels_ || samples.frequency != frequency_) {
        Log::error("audio: cannot decode clip '{}': {}; it plays silently", name_,
                   samples.error.empty() ? "the file changed on disk" : samples.error);
        return false;
    }
    // The header's length may have been an estimate, so length() can change here.
    frames_ = static_cast<std::int64_t>(samples.data.size()) / channels_;
    samples_ = std::move(samples.data);
    // Must come before buffer(), which returns 0 with a warning while the clip is unloaded.
    loaded_ = true;
    buffer();
    return true;
}

std::size_t AudioClip::bytes() const {
    // Computed from frames_ because samples_ is empty after the upload; one second of 44100 Hz
    // stereo gives 176400. An unloaded clip reports what its samples would take.
    return streamed_ ? 0 : static_cast<std::size_t>(frames_ * channels_) * sizeof(std::int16_t);
}

void AudioClip::attach(unsigned int voice) {
    if (std::find(voices_.begin(), voices_.end(), voice) == voices_.end()) voices_.push_back(voice);
}

// Detaches the stopped sources that still name the buffer, which OpenAL would not delete.
bool AudioClip::bufferInUse() {
    bool inUse = false;
    for (const unsigned int v : voices_) {
        // A source may have been deleted, or given another buffer, since it was attached; neither
        // holds this one back.
        if (!alIsSource(v)) continue;
        ALint held = 0, state = 0;
        alGetSourcei(v, AL_BUFFER, &held);
        if (static_cast<unsigned int>(held) != buffer_) continue;
        alGetSourcei(v, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING || state == AL_PAUSED) {
            inUse = true;
        } else {
            alSourcei(v, AL_BUFFER, 0);
        }
    }
    return inUse;
}

bool AudioClip::unload() {
    if (streamed_ || !loaded_) return true;
    if (buffer_ != 0 && bufferGeneration_ == AudioDevice::openGeneration()) {
        // Refusing leaves the buffer and loaded_ as they were, though stopped sources have already
        // been detached.
        if (bufferInUse()) return false;
        alDeleteBuffers(1, &buffer_);
    }
    // An id from a closed device is just forgotten, since on the current device the same number
    // could name a different buffer.
    buffer_ = 0;
    voices_.clear();
    samples_.clear();
    samples_.shrink_to_fit();
    loaded_ = false;
    return true;
}

AudioClip::AudioClip(std::string name, int channels, int frequency, std::int64_t frames)
    : name_(std::move(name)), channels_(channels), frequency_(frequency), frames_(frames) {}

AudioClip::~AudioClip() {
    if (buffer_ != 0 && bufferGeneration_ == AudioDevice::openGeneration())
        alDeleteBuffers(1, &buffer_);
}

std::unique_ptr<AudioDecoder> AudioClip::openDecoder() const {
    if (!streamed_) return nullptr;
    // The move empties headerDecoder_, so later calls open the file or the copy again; the member
    // is mutable to allow this in a const method.
    if (headerDecoder_) return std::move(headerDecoder_);
    std::string error;
    auto decoder =
        path_.empty() ? AudioDecoder::open(bytes_, error) : AudioDecoder::open(path_, error);
    if (!decoder) {
        Log::error("audio: cannot stream clip '{}': {}; it plays silently", name_, error);
    } else if (decoder->channels() != channels_ || decoder->frequency() != frequency_) {
        Log::error("audio: clip '{}' changed on disk while loaded; it plays silently", name_);
        decoder.reset();
    }
    return decoder;
}

unsigned int AudioClip::buffer() {
    if (streamed_) return 0;
    if (!loaded_) {
        // Logged once in the clip's life: neither fill() nor unload() resets the flag.
        if (!warnedUnloaded_) {
            warnedUnloaded_ = true;
            Log::warn("audio: clip '{}' is played before its samples are loaded; it plays silently",
                      name_);
        }
        return 0;
    }
    const std::uint64_t generation = AudioDevice::openGeneration();
    // With no device open the samples are kept, so a later call can still upload them.
    if (generation == 0) return 0;
    if (buffer_ != 0 && bufferGeneration_ == generation) return buffer_;
    // Reached when the buffer was made under an earlier generation and the samples were released
    // after that upload, so nothing is left to upload again.
    if (samples_.empty()) {
        if (!warnedStale_) {
            warnedStale_ = true;
            Log::warn(
                "audio: clip '{}' was loaded for an audio device that has closed; it plays "
                "silently",
                name_);
        }
        return 0;
    }

    // Clears any error left by earlier calls, so the checks below see only this upload's.
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    alBufferData(id, channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples_.data(),
                 static_cast<ALsizei>(samples_.size() * sizeof(std::int16_t)), frequency_);
    // samples_ is still intact here, so the next call tries the upload again.
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        Log::error("audio: OpenAL refused the samples of clip '{}'", name_);
        return 0;
    }
    buffer_ = id;
    bufferGeneration_ = generation;
    // voices_ lists holders of the current buffer only, so a new buffer starts with none.
    // alBufferData has copied the samples, which lets the local copy go.
    voices_.clear();
    samples_.clear();
    samples_.shrink_to_fit();
    return buffer_;
}
