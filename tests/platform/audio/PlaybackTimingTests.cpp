// isPlaying() and time() on the game clock: the same with the loopback mixer, a silent device
// and no device at all, so logic that waits for a sound's end runs the same everywhere.
#include "AudioTest.h"

namespace {
struct Setup {
    const char* name;
    // nullopt runs the test in an engine with no AudioDevice, which leaves device null.
    std::optional<AudioDevice::Config> device;
    AudioClip::Storage storage;
};
}  // namespace

class PlaybackTimingTest : public AudioTest, public ::testing::WithParamInterface<Setup> {
protected:
    // Set in the constructor because the engine is created during SetUp, and onEngineCreated reads
    // the config then. Later would be too late.
    PlaybackTimingTest() { deviceConfig = GetParam().device; }

    void SetUp() override {
        AudioTest::SetUp();
        // The source lives on an object in the engine, so the base SetUp has to come first.
        source = makeSource(testClip("tone.wav", GetParam().storage));  // 0.5 s
    }

    AudioSource* source = nullptr;
};

TEST_P(PlaybackTimingTest, ASoundEndsAfterItsLength) {
    source->play();
    // The tone lasts 0.5 s, so it still plays at 0.45 s and has ended at 0.55 s. time() goes back
    // to 0 at the end and does not stay at the length.
    advance(0.45f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.45f, 0.005f);
    advance(0.1f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.f);
}

TEST_P(PlaybackTimingTest, LoopingGoesOnAndEndsThePassWhenTurnedOff) {
    source->setLoop(true);
    source->play();
    // 1.2 s is two full passes of 0.5 s and 0.2 s of the third.
    advance(1.2f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.2f, 0.005f);
    // Turning the loop off lets the current pass finish: it is at 0.45 s after the next advance
    // and over after the one that follows.
    source->setLoop(false);
    advance(0.25f);
    EXPECT_TRUE(source->isPlaying());
    advance(0.1f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(PlaybackTimingTest, PitchChangesTheTimeToTheEnd) {
    // At pitch 2 the clip lasts 0.25 s, between the checks at 0.2 and 0.3 s. At pitch 0.5 it lasts
    // 1 s, between those at 0.95 and 1.05 s.
    source->setPitch(2);
    source->play();
    advance(0.2f);
    EXPECT_TRUE(source->isPlaying());
    advance(0.1f);
    EXPECT_FALSE(source->isPlaying());

    source->setPitch(0.5f);
    source->play();
    advance(0.95f);
    EXPECT_TRUE(source->isPlaying());
    advance(0.1f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(PlaybackTimingTest, PauseHoldsThePlace) {
    source->play();
    advance(0.2f);
    source->pause();
    EXPECT_FALSE(source->isPlaying());
    // Twice the length of the clip: a source that kept counting while paused would have ended.
    // Afterwards it goes on from 0.2 s and reaches 0.45 s at the next check.
    advance(1.f);
    source->unPause();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.2f, 0.005f);
    advance(0.25f);
    EXPECT_TRUE(source->isPlaying());
    advance(0.1f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(PlaybackTimingTest, ApplicationPauseDoesNotEndSounds) {
    if (!device) GTEST_SKIP() << "without a device nothing hears of the pause";
    source->play();
    advance(0.2f);
    engine().setPaused(true);
    advance(1.f);
    // Unlike pause(), a pause of the whole application leaves isPlaying() true, so code that waits
    // for the end of a sound does not take the pause for it.
    EXPECT_TRUE(source->isPlaying());
    engine().setPaused(false);
    advance(0.25f);
    EXPECT_TRUE(source->isPlaying());
    advance(0.1f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(PlaybackTimingTest, NothingPlaysWithoutAClipOrWhenDisabled) {
    source->setClip(nullptr);
    // play() without a clip does nothing and must not fail; the same holds further down for a
    // disabled source.
    source->play();
    EXPECT_FALSE(source->isPlaying());
    source->setClip(testClip("tone.wav"));
    source->setEnabled(false);
    source->play();
    EXPECT_FALSE(source->isPlaying());
}

// Three devices with two kinds of storage each. The name in each Setup becomes part of the test's
// name, so it has to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Devices, PlaybackTimingTest,
    ::testing::Values(Setup{"Loopback", AudioDevice::Config{AudioDevice::Mode::Loopback},
                            AudioClip::Storage::Decoded},
                      Setup{"Silent", AudioDevice::Config{AudioDevice::Mode::Silent},
                            AudioClip::Storage::Decoded},
                      Setup{"NoDevice", std::nullopt, AudioClip::Storage::Decoded},
                      Setup{"LoopbackStreamed", AudioDevice::Config{AudioDevice::Mode::Loopback},
                            AudioClip::Storage::Streamed},
                      Setup{"SilentStreamed", AudioDevice::Config{AudioDevice::Mode::Silent},
                            AudioClip::Storage::Streamed},
                      Setup{"NoDeviceStreamed", std::nullopt, AudioClip::Storage::Streamed}),
    [](const auto& info) { return std::string(info.param.name); });
