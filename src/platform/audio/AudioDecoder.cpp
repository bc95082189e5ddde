/*
 * Turns encoded sound into interleaved 16-bit samples through libsndfile. Both open() overloads
 * build an empty decoder, get a libsndfile handle from a path or from callbacks over a memory
 * block, and pass it to init(), which copies the format and picks one of two read paths. read()
 * then either takes shorts straight from libsndfile or takes floats into scratch_ and converts
 * them. The read position lives in the handle, so each read() goes on from where the last read()
 * or seek() left it.
 */
#include "platform/audio/AudioDecoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

// libsndfile reads a memory block through these callbacks.
struct AudioDecoder::Memory {
    std::span<const std::byte> data;
    // Byte offset of the next read, kept between 0 and data.size() by seek() and read().
    sf_count_t position = 0;

    static sf_count_t length(void* self) { return static_cast<sf_count_t>(at(self).data.size()); }
    // A target outside the block lands on its nearer end, and the place reached is returned. In a
    // block of 100 bytes, SEEK_END with -10 gives 90 and with +10 gives 100.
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
        // The last read is cut to what is left: at position 90 of 100, a request for 4096 copies
        // 10 bytes, and the next one returns 0 as the end of the data.
        const sf_count_t n = std::min(count, static_cast<sf_count_t>(r.data.size()) - r.position);
        if (n <= 0) return 0;
        std::memcpy(dst, r.data.data() + r.position, static_cast<std::size_t>(n));
        r.position += n;
        return n;
    }
    // The handle is opened with SFM_READ; this only fills the write slot of SF_VIRTUAL_IO.
    static sf_count_t write(const void*, sf_count_t, void*) { return 0; }
    static sf_count_t tell(void* self) { return at(self).position; }
    static Memory& at(void* self) { return *static_cast<Memory*>(self); }
};

std::unique_ptr<AudioDecoder> AudioDecoder::open(const std::filesystem::path& path,
                                                 std::string& error) {
    // The constructor is private, so make_unique cannot call it.
    std::unique_ptr<AudioDecoder> decoder(new AudioDecoder);
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        // There is no handle to ask after a failed open; a null one gives libsndfile's error for
        // that open.
        error = sf_strerror(nullptr);
        return nullptr;
    }
    decoder->init(file);
    return decoder;
}

std::unique_ptr<AudioDecoder> AudioDecoder::open(std::span<const std::byte> bytes,
                                                 std::string& error) {
    std::unique_ptr<AudioDecoder> decoder(new AudioDecoder);
    // libsndfile keeps this pointer for its later callbacks, so the block's reader has to live as
    // long as the handle and belongs to the decoder.
    decoder->memory_ = std::make_unique<Memory>(Memory{bytes});
    SF_VIRTUAL_IO io{&Memory::length, &Memory::seek, &Memory::read, &Memory::write, &Memory::tell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, decoder->memory_.get());
    if (!file) {
        error = sf_strerror(nullptr);
        return nullptr;
    }
    decoder->init(file);
    return decoder;
}

void AudioDecoder::init(void* handle) {
    file_ = handle;
    auto* file = static_cast<SNDFILE*>(handle);
    SF_INFO info{};
    // Asking the handle for its format lets both open() overloads share this code without passing
    // their SF_INFO along.
    sf_command(file, SFC_GET_CURRENT_SF_INFO, &info, sizeof info);
    channels_ = info.channels;
    frequency_ = info.samplerate;
    reportedFrames_ = info.frames;
    // Samples that are floats in the file come out as floats and are scaled here: libsndfile's
    // own float-to-short scaling reads the whole file for its peak first (at every open) and
    // raises every file to full scale.
    switch (info.format & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_FLOAT:
        case SF_FORMAT_DOUBLE:
        case SF_FORMAT_VORBIS:
        case SF_FORMAT_OPUS:
        case SF_FORMAT_MPEG_LAYER_I:
        case SF_FORMAT_MPEG_LAYER_II:
        case SF_FORMAT_MPEG_LAYER_III:
            floats_ = true;
            break;
        // Integer encodings such as 16-bit PCM or FLAC leave floats_ false, and read() gets shorts
        // directly.
        default:
            break;
    }
}

AudioDecoder::~AudioDecoder() {
    // file_ is still null when open() failed before init(). memory_ is destroyed after this body,
    // so the callbacks have their data while the file closes.
    if (file_) sf_close(static_cast<SNDFILE*>(file_));
}

std::size_t AudioDecoder::read(std::int16_t* out, std::size_t frames) {
    auto* file = static_cast<SNDFILE*>(file_);
    if (!floats_) {
        const sf_count_t got = sf_readf_short(file, out, static_cast<sf_count_t>(frames));
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    }
    const auto channels = static_cast<std::size_t>(channels_);
    // Room for every channel of every frame; the vector keeps its capacity, so repeated reads of
    // one size allocate once.
    scratch_.resize(frames * channels);
    const sf_count_t got = sf_readf_float(file, scratch_.data(), static_cast<sf_count_t>(frames));
    if (got <= 0) return 0;
    // Beyond full scale clips rather than wraps.
    const std::size_t samples = static_cast<std::size_t>(got) * channels;
    // Only the samples delivered are converted, so the rest of out stays untouched after a short
    // read. 0.25 becomes 8192, 1.5 becomes 32767 and -1 becomes -32767.
    for (std::size_t i = 0; i < samples; ++i)
        out[i] =
            static_cast<std::int16_t>(std::lrint(std::clamp(scratch_[i], -1.f, 1.f) * 32767.f));
    return static_cast<std::size_t>(got);
}

bool AudioDecoder::seek(std::int64_t frame) {
    // sf_seek counts frames, not samples: frame 48000 is one second into a 48 kHz file, mono or
    // stereo.
    return sf_seek(static_cast<SNDFILE*>(file_), frame, SEEK_SET) == frame;
}
