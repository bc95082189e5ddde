#pragma once
// AudioDecoder: reads an encoded sound (WAV, OGG, FLAC through libsndfile) from a file or from
// bytes in memory as interleaved 16-bit frames, from the start or from any frame after seek(). A
// clip decodes whole through one; a streamed clip gives each playback one of its own. Opening
// reads the header alone; samples keep the level they have in the file (float samples are
// scaled by 32767 and clipped at full scale).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

class AudioDecoder {
public:
    /// nullptr when the file cannot be opened or decoded; `error` then says why.
    static std::unique_ptr<AudioDecoder> open(const std::filesystem::path& path,
                                              std::string& error);
    /// The bytes must outlive the decoder.
    static std::unique_ptr<AudioDecoder> open(std::span<const std::byte> bytes, std::string& error);

    ~AudioDecoder();
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;

    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    /// Frames as the container reports them; some containers only estimate.
    std::int64_t reportedFrames() const { return reportedFrames_; }

    /// Reads up to `frames` frames into `out` (frames × channels samples); 0 at the end.
    std::size_t read(std::int16_t* out, std::size_t frames);
    /// To a frame from the start; false when the decoder cannot seek.
    bool seek(std::int64_t frame);

private:
    struct Memory;
    AudioDecoder() = default;
    void init(void* file);

    void* file_ = nullptr;  // SNDFILE*
    std::unique_ptr<Memory> memory_;
    int channels_ = 0;
    int frequency_ = 0;
    std::int64_t reportedFrames_ = 0;
    bool floats_ = false;         // the file's samples are floats, read as floats and scaled
    std::vector<float> scratch_;  // those floats, a read at a time
};
