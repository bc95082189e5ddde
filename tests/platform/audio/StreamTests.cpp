// Streamed clips through the loopback mixer: the same samples as the clip decoded whole.
#include "AudioTest.h"
#include "support/Tones.h"

#include <unistd.h>

#include <filesystem>
#include <vector>

class StreamTest : public AudioTest {
protected:
    // GoogleTest runs the constructor before SetUp, so the flag already holds when the base SetUp
    // runs.
    StreamTest() { deviceConfig->renderWithFrames = false; }

    void SetUp() override {
        AudioTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with a
        // closed device.
        ASSERT_TRUE(device->isOpen()) << "OpenAL Soft's loopback device is needed";
    }

    /// What `clip` sounds like over `seconds`, looping, mixed in blocks of `block` frames.
    std::vector<float> heard(std::shared_ptr<AudioClip> clip, float seconds, std::size_t block) {
        AudioSource* source = makeSource(std::move(clip));
        source->setLoop(true);
        source->play();
        std::vector<float> out;
        // Counted in frames, while `out` holds two interleaved samples per frame; hence the factor
        // of 2 in the loop and the division by 2 below.
        const auto total = static_cast<std::size_t>(seconds * float(device->frequency()));
        while (out.size() < total * 2) {
            // The last block is cut to what is still wanted, so the result has the same length for
            // every block size and can be compared sample by sample.
            const auto mixed = device->render(std::min(block, total - out.size() / 2));
            out.insert(out.end(), mixed.begin(), mixed.end());
        }
        source->stop();
        mixPeak(0.1f);  // lets the stop's fade die away
        return out;
    }
};

TEST_F(StreamTest, StreamedSamplesEqualTheDecodedOnesAcrossLoops) {
    // 2.5 s at 8 kHz spans several stream buffers; 6 s crosses the loop twice.
    const float seconds = 2.5f;
    const auto decoded = heard(makeTone("d", seconds, 440, AudioClip::Storage::Decoded), 6, 48000);
    // At 48000 Hz the first size asks for all 288000 frames in one call and the second takes 360
    // calls, so the samples must not depend on how the mixing is divided.
    for (const std::size_t block : {std::size_t{48000 * 6}, std::size_t{800}}) {
        auto clip = makeTone("s", seconds, 440, AudioClip::Storage::Streamed);
        ASSERT_TRUE(clip->streamed());
        EXPECT_NEAR(clip->length(), seconds, 1e-3);
        const auto streamed = heard(clip, 6, block);
        // Fatal, because the loop below indexes both vectors up to the size of `decoded`.
        ASSERT_EQ(streamed.size(), decoded.size());
        float worst = 0;
        for (std::size_t i = 0; i < decoded.size(); ++i)
            worst = std::max(worst, std::abs(streamed[i] - decoded[i]));
        EXPECT_LT(worst, 1e-6f) << "mixed in blocks of " << block;
        // Two silent results would also be equal; this rules that out.
        EXPECT_GT(peak(streamed), 0.1f);
    }
}

TEST_F(StreamTest, LongClipsStreamAndShortOnesDecode) {
    // A clip of exactly the threshold length already streams: the bound is inclusive.
    EXPECT_TRUE(makeTone("long", float(AudioClip::kStreamFromSeconds))->streamed());
    EXPECT_FALSE(makeTone("short", 1)->streamed());
    EXPECT_FALSE(makeTone("forced", 8, 440, AudioClip::Storage::Decoded)->streamed());
}

TEST_F(StreamTest, PauseHoldsTheStreamAndResumeContinuesIt) {
    AudioSource* source = makeSource(makeTone("s", 3, 440, AudioClip::Storage::Streamed));
    source->setLoop(true);
    source->play();
    mixPeak(1.f);
    source->pause();
    const float at = source->time();
    EXPECT_NEAR(at, 1.f, 0.01f);
    EXPECT_LT(mixPeak(2.f), 1e-4f);
    // Exact equality, since two seconds of mixing must not move a paused position at all.
    EXPECT_EQ(source->time(), at);
    source->unPause();
    EXPECT_GT(mixPeak(3.f), 0.1f);  // on through the loop
    EXPECT_TRUE(source->isPlaying());
    // 1 s before the pause and 3 s after it make 4 s, which wraps to 1 s in the 3 s clip.
    EXPECT_NEAR(source->time(), 1.f, 0.01f);
}

TEST_F(StreamTest, TheFirstPlaybackReadsThroughTheFileOpenedAtLoad) {
    // Gone from the disk after loading: the file is not opened a second time to play.
    const auto file = std::filesystem::temp_directory_path() /
                      ("bramblecove-stream-" + std::to_string(::getpid()) + ".ogg");
    std::filesystem::copy_file(std::string(BC_TEST_DATA) + "/audio/tone.ogg", file,
                               std::filesystem::copy_options::overwrite_existing);
    auto clip = AudioClip::load(file, AudioClip::Storage::Streamed);
    std::filesystem::remove(file);
    ASSERT_NE(clip, nullptr);
    AudioSource* source = makeSource(clip);
    source->play();
    EXPECT_GT(mixPeak(0.4f), 0.1f);
}
