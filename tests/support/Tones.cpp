/*
 * Builds a sine wave as a 16-bit mono WAV image in memory, header then samples, and has AudioClip
 * load it like a real sound file.
 */
#include "support/Tones.h"

#include "platform/audio/AudioClip.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {
// Lowest byte first, as WAV requires, whatever the host's byte order.
void put32(std::vector<std::byte>& v, std::uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(std::byte((x >> (8 * i)) & 0xff));
}
void put16(std::vector<std::byte>& v, std::uint16_t x) {
    v.push_back(std::byte(x & 0xff));
    v.push_back(std::byte(x >> 8));
}
void tag(std::vector<std::byte>& v, const char* t) {
    for (int i = 0; i < 4; ++i) v.push_back(std::byte(t[i]));
}
}  // namespace

std::shared_ptr<AudioClip> makeTone(const std::string& name, float seconds, float hz,
                                    AudioClip::Storage storage) {
    const std::uint32_t rate = 8000;
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::vector<std::byte> wav;
    tag(wav, "RIFF");
    // Bytes that follow this field: 36 of header plus 2 per frame, so 0.5 s (4000 frames) gives
    // 8036.
    put32(wav, 36 + frames * 2);
    tag(wav, "WAVE");
    tag(wav, "fmt ");
    put32(wav, 16);
    put16(wav, 1);  // PCM
    put16(wav, 1);  // mono
    put32(wav, rate);
    put32(wav, rate * 2);
    put16(wav, 2);
    put16(wav, 16);
    tag(wav, "data");
    put32(wav, frames * 2);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double s = std::sin(2.0 * 3.14159265358979 * hz * i / rate) * 8000.0;
        // Goes through int16_t because converting a negative double straight to an unsigned type
        // is undefined.
        put16(wav, static_cast<std::uint16_t>(static_cast<std::int16_t>(s)));
    }
    return AudioClip::fromMemory(name, wav, storage);
}
