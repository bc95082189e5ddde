#include "platform/audio/AudioClip.h"

#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"

#include <AL/al.h>
#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {
struct Decoded {
    int channels = 0;
    int frequency = 0;
    std::vector<std::int16_t> samples;
};

// Reads to the end rather than trusting SF_INFO::frames, which some containers only estimate.
std::optional<Decoded> decode(SNDFILE* file, const SF_INFO& info, const std::string& name) {
    if (info.channels < 1 || info.channels > 2) {
        Log::error("audio: clip '{}' has {} channels; only mono and stereo play", name,
                   info.channels);
        return std::nullopt;
    }
    // Float files hold samples in [-1, 1]; have them scaled to the 16-bit range.
    sf_command(file, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
    Decoded out{info.channels, info.samplerate, {}};
    if (info.frames > 0 && info.frames < (sf_count_t{1} << 28)) {
        out.samples.reserve(static_cast<std::size_t>(info.frames * info.channels));
    }
    std::vector<std::int16_t> chunk(4096 * static_cast<std::size_t>(info.channels));
    for (;;) {
        const sf_count_t got = sf_readf_short(file, chunk.data(), 4096);
        if (got <= 0) break;
        out.samples.insert(out.samples.end(), chunk.begin(), chunk.begin() + got * info.channels);
    }
    if (out.samples.empty() || info.samplerate <= 0) {
        Log::error("audio: clip '{}' holds no sound", name);
        return std::nullopt;
    }
    return out;
}

// libsndfile reads a memory block through these callbacks.
struct MemoryReader {
    std::span<const std::byte> data;
    sf_count_t position = 0;

    static sf_count_t length(void* self) { return static_cast<sf_count_t>(at(self).data.size()); }
    static sf_count_t seek(sf_count_t offset, int whence, void* self) {
        auto& r = at(self);
        const sf_count_t base = whence == SEEK_CUR   ? r.position
                                : whence == SEEK_END ? static_cast<sf_count_t>(r.data.size())
                                                     : 0;
        r.position =
            std::clamp<sf_count_t>(base + offset, 0, static_cast<sf_count_t>(r.data.size()));
        return r.position;
    }
    static sf_count_t read(void* dst, sf_count_t count, void* self) {
        auto& r = at(self);
        const sf_count_t n = std::min(count, static_cast<sf_count_t>(r.data.size()) - r.position);
        if (n <= 0) return 0;
        std::memcpy(dst, r.data.data() + r.position, static_cast<std::size_t>(n));
        r.position += n;
        return n;
    }
    static sf_count_t write(const void*, sf_count_t, void*) { return 0; }
    static sf_count_t tell(void* self) { return at(self).position; }
    static MemoryReader& at(void* self) { return *static_cast<MemoryReader*>(self); }
};
}  // namespace

std::shared_ptr<AudioClip> AudioClip::load(const std::filesystem::path& path) {
    const std::string name = path.stem().string();
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        Log::error("audio: cannot load '{}': {}", path.string(), sf_strerror(nullptr));
        return nullptr;
    }
    auto decoded = decode(file, info, name);
    sf_close(file);
    if (!decoded) return nullptr;
    return std::shared_ptr<AudioClip>(
        new AudioClip(name, decoded->channels, decoded->frequency, std::move(decoded->samples)));
}

std::shared_ptr<AudioClip> AudioClip::fromMemory(std::string name,
                                                 std::span<const std::byte> data) {
    MemoryReader reader{data};
    SF_VIRTUAL_IO io{&MemoryReader::length, &MemoryReader::seek, &MemoryReader::read,
                     &MemoryReader::write, &MemoryReader::tell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &reader);
    if (!file) {
        Log::error("audio: cannot decode clip '{}': {}", name, sf_strerror(nullptr));
        return nullptr;
    }
    auto decoded = decode(file, info, name);
    sf_close(file);
    if (!decoded) return nullptr;
    return std::shared_ptr<AudioClip>(new AudioClip(
        std::move(name), decoded->channels, decoded->frequency, std::move(decoded->samples)));
}

AudioClip::AudioClip(std::string name, int channels, int frequency,
                     std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      channels_(channels),
      frequency_(frequency),
      frames_(static_cast<std::int64_t>(samples.size()) / channels),
      samples_(std::move(samples)) {
    buffer();  // upload now when a device is open, so the first play costs nothing
}

AudioClip::~AudioClip() {
    if (buffer_ != 0 && bufferGeneration_ == AudioDevice::openGeneration())
        alDeleteBuffers(1, &buffer_);
}

unsigned int AudioClip::buffer() {
    const std::uint64_t generation = AudioDevice::openGeneration();
    if (generation == 0) return 0;
    if (buffer_ != 0 && bufferGeneration_ == generation) return buffer_;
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

    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    alBufferData(id, channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples_.data(),
                 static_cast<ALsizei>(samples_.size() * sizeof(std::int16_t)), frequency_);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        Log::error("audio: OpenAL refused the samples of clip '{}'", name_);
        return 0;
    }
    buffer_ = id;
    bufferGeneration_ = generation;
    samples_.clear();
    samples_.shrink_to_fit();
    return buffer_;
}
