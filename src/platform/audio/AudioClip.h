#pragma once
// AudioClip: a sound, shared between sources (std::shared_ptr). Short sounds are decoded whole
// when they load (WAV, OGG, FLAC through libsndfile), so playing them never decodes; long ones
// (music) are streamed: the clip keeps the encoded file and each playback decodes it as it plays
// (AudioStream), so loading costs no decoding and little memory.
//
// A decoded clip's samples go into an OpenAL buffer of the open AudioDevice at load, or at the
// first play when no device was open then; the decoded copy is released once a buffer holds it.
// A buffer belongs to its device: a decoded clip uploaded to a device that has since closed plays
// silently on a later one (its length still counts), so load clips after the device opens.
//
// A clip can also be made from the file's header alone (unloaded()): its length and format are
// known, its samples come later through decode() (any thread) and fill(), and unload() lets them
// go again. Until filled it plays silently. Or from samples decoded elsewhere (decoded()).
// Main thread only, but for decode().
//
// A file is opened once for a clip: a streamed one keeps the decoder that read its header for
// its first playback.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

class AudioDecoder;

class AudioClip {
public:
    /// Auto streams sounds of kStreamFromSeconds or longer and decodes the rest.
    enum class Storage { Auto, Decoded, Streamed };
    static constexpr double kStreamFromSeconds = 5;

    /// Opens a file; nullptr (and a log line) when it cannot. The name is the file's stem.
    static std::shared_ptr<AudioClip> load(const std::filesystem::path& path,
                                           Storage storage = Storage::Auto);
    /// An encoded file held in memory (copied when streamed); nullptr (and a log line) when it
    /// cannot be decoded.
    static std::shared_ptr<AudioClip> fromMemory(std::string name, std::span<const std::byte> data,
                                                 Storage storage = Storage::Auto);

    /// A clip with the file's length and format and no samples yet; nullptr (and a log line)
    /// when the file cannot be opened. A clip long enough to stream comes back as load() makes
    /// it, needing nothing more.
    static std::shared_ptr<AudioClip> unloaded(const std::filesystem::path& path);

    /// A file's samples, decoded apart from any clip: safe on any thread.
    struct Samples {
        std::vector<std::int16_t> data;  // interleaved; empty when the file could not be read
        int channels = 0;
        int frequency = 0;
        std::string error;
    };
    static Samples decode(const std::filesystem::path& path);
    /// A decoded clip of those samples; nullptr (and a log line) when they are empty.
    static std::shared_ptr<AudioClip> decoded(std::string name, Samples samples);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    /// Seconds at pitch 1.
    float length() const { return static_cast<float>(double(frames_) / frequency_); }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    std::int64_t frames() const { return frames_; }
    bool streamed() const { return streamed_; }
    /// Whether a play would be heard: streamed, or samples decoded (held or in a buffer).
    bool isLoaded() const { return streamed_ || loaded_; }
    /// Bytes the decoded samples take.
    std::size_t bytes() const;

    /// Takes decoded samples for an unloaded() clip; false (and a log line) when they are not
    /// this clip's format.
    bool fill(Samples samples);
    /// Lets the samples go; false (keeping them) while a source still plays or pauses on them.
    /// A source that plays the clip after this plays it silently until it is filled again.
    bool unload();

    /// Decoded clips: the OpenAL buffer on the open device (uploaded now if it has to be), or 0
    /// when there is none, the clip's buffer died with an earlier device, or the clip streams.
    /// For AudioSource.
    unsigned int buffer();
    /// For AudioSource: its OpenAL source now holds buffer(), so unload() waits while it plays.
    void attach(unsigned int voice);
    /// Streamed clips: a decoder at the first frame (the first call takes the one that read the
    /// header); nullptr (and a log line) when the file can no longer be read. For AudioStream.
    std::unique_ptr<AudioDecoder> openDecoder() const;

private:
    AudioClip(std::string name, int channels, int frequency, std::int64_t frames);
    static std::shared_ptr<AudioClip> create(std::string name, AudioDecoder& decoder,
                                             Storage storage);
    static std::shared_ptr<AudioClip> fromFile(const std::filesystem::path& path,
                                               std::unique_ptr<AudioDecoder> decoder,
                                               Storage storage);
    bool bufferInUse();

    std::string name_;
    int channels_;
    int frequency_;
    std::int64_t frames_;
    bool streamed_ = false;
    std::vector<std::int16_t> samples_;  // decoded, interleaved; empty once a buffer holds them
    std::filesystem::path path_;         // streamed from this file, or
    std::vector<std::byte> bytes_;       // from this copy of the encoded file
    mutable std::unique_ptr<AudioDecoder> headerDecoder_;  // from load(), for the first stream
    unsigned int buffer_ = 0;
    std::uint64_t bufferGeneration_ = 0;  // the AudioDevice generation that owns buffer_
    bool warnedStale_ = false;
    bool loaded_ = true;
    bool warnedUnloaded_ = false;
    std::vector<unsigned int> voices_;  // sources this clip's buffer was attached to
};
