// Clips made from their files' headers: their length and format before any samples, silent
// until filled, and letting their samples go only once no source plays them.
#include "AudioTest.h"
#include "platform/core/Log.h"

#include <string>
#include <vector>

namespace {
std::string dataFile(const std::string& file) {
    return std::string(BC_TEST_DATA) + "/audio/" + file;
}

// Gives each test a clip that knows only its header, and collects the log lines so that tests can
// count them.
class UnloadedClipTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        Log::setSink([this](LogLevel level, const std::string& line) {
            // Lines below Warning are left out, so ordinary messages don't upset the exact counts.
            if (level >= LogLevel::Warning) log.push_back(line);
        });
        clip = AudioClip::unloaded(dataFile("tone.wav"));
        ASSERT_NE(clip, nullptr);
    }
    void TearDown() override {
        // The sink captured `this`, so it is replaced before the fixture is destroyed; a later log
        // line would otherwise write to a dead vector.
        Log::setSink({});
        AudioTest::TearDown();
    }
    // Decodes the file anew on each call, so a test can fill the clip again after unloading it.
    void fill() { ASSERT_TRUE(clip->fill(AudioClip::decode(dataFile("tone.wav")))); }

    std::shared_ptr<AudioClip> clip;
    std::vector<std::string> log;
};
}  // namespace

TEST(UnloadedClip, KnowsItsLengthAndFormatFromTheHeaderAlone) {
    for (const char* file : {"tone.wav", "tone.ogg", "chord.flac"}) {
        const auto loaded = AudioClip::load(dataFile(file));
        const auto clip = AudioClip::unloaded(dataFile(file));
        ASSERT_NE(clip, nullptr) << file;
        EXPECT_FALSE(clip->isLoaded()) << file;
        EXPECT_NEAR(clip->length(), loaded->length(), 1e-3) << file;
        EXPECT_EQ(clip->channels(), loaded->channels()) << file;
        EXPECT_EQ(clip->frequency(), loaded->frequency()) << file;
        EXPECT_TRUE(clip->fill(AudioClip::decode(dataFile(file)))) << file;
        EXPECT_TRUE(clip->isLoaded()) << file;
        // Compared only after the fill, when both clips hold samples; the checks before it rest on
        // the header alone.
        EXPECT_EQ(clip->bytes(), loaded->bytes()) << file;
    }
    // A file that can't be read gives a null pointer, not a clip of zero length.
    EXPECT_EQ(AudioClip::unloaded(dataFile("missing.wav")), nullptr);
}

TEST_F(UnloadedClipTest, PlaysSilentlyWithOneLogLineUntilFilled) {
    AudioSource* source = makeSource(clip);
    // Played twice so that the count below shows the line is logged once, not once per play.
    for (int i = 0; i < 2; ++i) {
        source->play();
        EXPECT_TRUE(source->isPlaying());  // its length still counts
        EXPECT_EQ(mixPeak(0.1f), 0.f);
    }
    EXPECT_EQ(log.size(), 1u);
    fill();
    // Started again after the fill: the test relies on a new play to be heard, not on the silent
    // one picking up the samples.
    source->play();
    EXPECT_GT(mixPeak(0.1f), 0.1f);
}

TEST_F(UnloadedClipTest, SamplesOfAnotherFormatAreRefusedWithALogLine) {
    EXPECT_FALSE(clip->fill(AudioClip::decode(dataFile("chord.flac"))));
    EXPECT_FALSE(clip->fill(AudioClip::decode(dataFile("missing.wav"))));
    // A refused fill leaves the clip as it was, still waiting for samples.
    EXPECT_FALSE(clip->isLoaded());
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(UnloadedClipTest, UnloadWaitsForTheSourceThatPlaysIt) {
    fill();
    AudioSource* source = makeSource(clip);
    AudioSource* other = makeSource(clip, "Other");
    other->play();
    mixPeak(0.6f);  // the other source's sound ends; its source still names the buffer
    source->play();
    // Refused because `source` is playing; `other` has finished and must not count.
    EXPECT_FALSE(clip->unload());
    EXPECT_TRUE(clip->isLoaded());
    EXPECT_GT(mixPeak(0.1f), 0.1f);  // not cut
    source->pause();
    // A paused source still needs the samples to resume, so pausing doesn't free the clip.
    EXPECT_FALSE(clip->unload());
    source->unPause();
    // With the 0.1 s mixed before the pause this makes 0.6 s, the time that also let the other
    // source's sound end.
    mixPeak(0.5f);
    EXPECT_FALSE(source->isPlaying());
    // Both sources still refer to the clip, but neither is playing or paused, so the samples can
    // go.
    EXPECT_TRUE(clip->unload());
    EXPECT_FALSE(clip->isLoaded());
    source->play();
    EXPECT_EQ(mixPeak(0.1f), 0.f);
    fill();
    source->play();
    EXPECT_GT(mixPeak(0.1f), 0.1f);
    // The two refused unloads and both fills therefore log nothing at Warning or above.
    EXPECT_EQ(log.size(), 1u);  // the silent play after the unload
}
