/*
 * Checks that a clip reports the same length, channels and frequency whether it comes from a file
 * or from memory, and whether it is streamed or left to the default storage. The formats test runs
 * once for each known file; a second test covers input that cannot be decoded.
 */
#include "AudioTest.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace {
struct KnownClip {
    const char* file;
    // In seconds. Each of the files listed below comes to 4000 frames: 0.5 s at 8000 Hz, or 0.25 s
    // at 16000 Hz.
    float length;
    int channels;
    int frequency;
};

// A file that cannot be opened gives an empty vector, not an error. fromMemory then returns null
// and the test stops at its null check.
std::vector<std::byte> readBytes(const std::string& file) {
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
    for (const auto& clip :
         {testClip(known.file), AudioClip::fromMemory("inMemory", bytes),
          testClip(known.file, Streamed), AudioClip::fromMemory("inMemory", bytes, Streamed)}) {
        ASSERT_NE(clip, nullptr);
        // One millisecond of tolerance is 8 frames at 8000 Hz.
        EXPECT_NEAR(clip->length(), known.length, 1e-3);
        EXPECT_EQ(clip->channels(), known.channels);
        EXPECT_EQ(clip->frequency(), known.frequency);
    }
    // A clip from a file takes the file name without folder or extension, so "tone.wav" becomes
    // "tone".
    EXPECT_EQ(testClip(known.file)->name(), std::filesystem::path(known.file).stem().string());
}

INSTANTIATE_TEST_SUITE_P(Formats, ClipFormatTest,
                         ::testing::Values(KnownClip{"tone.wav", 0.5f, 1, 8000},
                                           KnownClip{"tone.ogg", 0.5f, 1, 8000},
                                           KnownClip{"chord.flac", 0.25f, 2, 16000}));

TEST(ClipTest, MissingOrBrokenFilesGiveNoClipAndALogLine) {
    int errors = 0;
    // Adds 1 for a line at error level and 0 for others. The total of 3 means one error line for
    // each of the three bad inputs.
    Log::setSink([&](LogLevel level, const std::string&) { errors += level == LogLevel::Error; });
    const std::vector<std::byte> garbage(256, std::byte{0x5a});
    EXPECT_EQ(testClip("missing.wav"), nullptr);
    EXPECT_EQ(AudioClip::fromMemory("garbage", garbage), nullptr);
    EXPECT_EQ(AudioClip::fromMemory("empty", {}), nullptr);
    Log::setSink({});
    EXPECT_EQ(errors, 3);
}
