#pragma once
// AudioClip: a sound decoded whole when it loads (WAV, OGG, FLAC through libsndfile), so playing
// it never decodes. Shared between sources (std::shared_ptr).
//
// The samples go into an OpenAL buffer of the open AudioDevice at load, or at the first play
// when no device was open then; the decoded copy is released once a buffer holds it. A buffer
// belongs to its device: a clip uploaded to a device that has since closed plays silently on
// a later one (its length still counts), so load clips after the device opens.
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

class AudioClip {
public:
    /// Decodes a file; nullptr (and a log line) when it cannot. The name is the file's stem.
    static std::shared_ptr<AudioClip> load(const std::filesystem::path& path);
    /// Decodes an encoded file held in memory; nullptr (and a log line) when it cannot.
    static std::shared_ptr<AudioClip> fromMemory(std::string name, std::span<const std::byte> data);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    /// Seconds at pitch 1.
    float length() const { return static_cast<float>(double(frames_) / frequency_); }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    std::int64_t frames() const { return frames_; }

    /// The OpenAL buffer on the open device (uploaded now if it has to be), or 0 when there is
    /// no open device or the clip's buffer died with an earlier one. For AudioSource.
    unsigned int buffer();

private:
    AudioClip(std::string name, int channels, int frequency, std::vector<std::int16_t> samples);

    std::string name_;
    int channels_;
    int frequency_;
    std::int64_t frames_;
    std::vector<std::int16_t> samples_;  // interleaved; empty once a buffer holds them
    unsigned int buffer_ = 0;
    std::uint64_t bufferGeneration_ = 0;  // the AudioDevice generation that owns buffer_
    bool warnedStale_ = false;
};
