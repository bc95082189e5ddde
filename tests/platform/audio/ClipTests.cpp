/*
 * Checks that AudioClip reports the same format whether it is loaded from a file or from memory,
 * with automatic or streamed storage, that bad input gives null and a logged error, and that
 * decoding to 16 bits keeps the sample levels. Known clips come from the test data folder; float
 * samples come from a WAV built here byte by byte.
 */
#include "AudioTest.h"
#include "platform/core/Log.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {
// The expected values for one test clip, with the length in seconds and the frequency in Hz.
struct KnownClip {
    const char* file;
    float length;
    int channels;
    int frequency;
};

std::vector<std::byte> readBytes(const std::string& file) {
    // Binary mode and istreambuf_iterator keep every byte, whitespace included. A file that cannot
    // be opened gives an empty vector.
    std::ifstream in(std::string(BC_TEST_DATA) + "/audio/" + file, std::ios::binary);
    std::vector<char> chars{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::byte> bytes(chars.size());
    std::transform(chars.begin(), chars.end(), bytes.begin(), [](char c) { return std::byte(c); });
    return bytes;
}
}  // namespace

class ClipFormatTest : public ::testing::TestWithParam<KnownClip> {};

TEST_P(ClipFormatTest, FileAndMemoryGiveTheKnownLengthAndFormat) {
    const KnownClip& known = GetParam();
    const std::vector<std::byte> bytes = readBytes(known.file);
    using enum AudioClip::Storage;
    // The four combinations of source and storage must agree, so a streamed clip has to know its
    // length without being fully decoded by the test.
    for (const auto& clip :
         {testClip(known.file), AudioClip::fromMemory("inMemory", bytes),
          testClip(known.file, Streamed), AudioClip::fromMemory("inMemory", bytes, Streamed)}) {
        ASSERT_NE(clip, nullptr);
        EXPECT_NEAR(clip->length(), known.length, 1e-3);
        EXPECT_EQ(clip->channels(), known.channels);
        EXPECT_EQ(clip->frequency(), known.frequency);
    }
    // A clip loaded from a file is named after it without folder or extension: "tone.wav" gives
    // "tone".
    EXPECT_EQ(testClip(known.file)->name(), std::filesystem::path(known.file).stem().string());
}

INSTANTIATE_TEST_SUITE_P(Formats, ClipFormatTest,
                         ::testing::Values(KnownClip{"tone.wav", 0.5f, 1, 8000},
                                           KnownClip{"tone.ogg", 0.5f, 1, 8000},
                                           KnownClip{"chord.flac", 0.25f, 2, 16000}));

TEST(ClipTest, MissingOrBrokenFilesGiveNoClipAndALogLine) {
    int errors = 0;
    // Adds 1 for each line at error level; the three bad inputs below must log exactly one each.
    Log::setSink([&](LogLevel level, const std::string&) { errors += level == LogLevel::Error; });
    const std::vector<std::byte> garbage(256, std::byte{0x5a});
    EXPECT_EQ(testClip("missing.wav"), nullptr);
    EXPECT_EQ(AudioClip::fromMemory("garbage", garbage), nullptr);
    EXPECT_EQ(AudioClip::fromMemory("empty", {}), nullptr);
    Log::setSink({});
    EXPECT_EQ(errors, 3);
}

namespace {
// A mono 8 kHz WAV of 32-bit float samples.
std::filesystem::path floatWav(const std::vector<float>& samples) {
    std::vector<char> wav;
    // Writes the low bytes of x first, as WAV requires: put(8000, 4) gives 40 1F 00 00 in hex.
    auto put = [&](std::uint32_t x, int bytes) {
        for (int i = 0; i < bytes; ++i) wav.push_back(char((x >> (8 * i)) & 0xff));
    };
    auto tag = [&](const char* t) { wav.insert(wav.end(), t, t + 4); };
    const auto dataBytes = std::uint32_t(samples.size() * 4);
    tag("RIFF");
    // The RIFF size covers what follows this field: 36 bytes of headers plus the data. Five
    // samples give 36 + 20 = 56.
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(3, 2);  // IEEE float
    // One channel at 8000 Hz with 4 bytes a sample: 32000 bytes a second, 4 bytes a frame, 32 bits
    // a sample.
    put(1, 2);
    put(8000, 4);
    put(8000 * 4, 4);
    put(4, 2);
    put(32, 2);
    tag("data");
    put(dataBytes, 4);
    for (float f : samples) {
        std::uint32_t bits = 0;
        // Copies the float's bit pattern; a cast would convert the value and lose the fraction.
        std::memcpy(&bits, &f, 4);
        put(bits, 4);
    }
    // The process id keeps test processes that run side by side from overwriting each other's
    // file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("bramblecove-float-" + std::to_string(::getpid()) + ".wav");
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary).write(wav.data(), std::streamsize(wav.size()));
    return path;
}

std::int16_t loudest(const std::vector<std::int16_t>& samples) {
    int p = 0;
    for (std::int16_t s : samples) p = std::max(p, std::abs(int(s)));
    return std::int16_t(p);
}
}  // namespace

TEST(ClipTest, SamplesKeepTheLevelOfTheFile) {
    // The test clips were written 6 dB below full scale.
    for (const char* file : {"tone.wav", "tone.ogg", "chord.flac"}) {
        const auto decoded = AudioClip::decode(std::string(BC_TEST_DATA) + "/audio/" + file);
        // 6 dB below full scale is about half the amplitude: 32768 / 2 = 16384. The margin of 800,
        // about 5%, leaves room for lossy encoding.
        EXPECT_NEAR(loudest(decoded.data), 16384, 800) << file;
    }
    // Float samples scale to 16 bits; beyond full scale they clip, not wrap.
    const auto path = floatWav({0.25f, -0.5f, 1.5f, -2.f, 0.f});
    const auto decoded = AudioClip::decode(path);
    std::filesystem::remove(path);
    // 0.25 * 32768 = 8192 and -0.5 * 32768 = -16384. 1.5 and -2 are out of range and stop at 32767
    // and -32767, so the limits are symmetric and -32768 is not used here.
    EXPECT_EQ(decoded.data, (std::vector<std::int16_t>{8192, -16384, 32767, -32767, 0}));
}
