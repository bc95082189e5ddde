// What the loopback mixer hears. The mixer advances only when a test renders.
#include "AudioTest.h"

class SourceTest : public AudioTest {
protected:
    // With this off, engine frames no longer advance the mixer, so the sound that has passed is
    // exactly what the test rendered. The dereference is valid because AudioTest fills
    // deviceConfig by default.
    SourceTest() { deviceConfig->renderWithFrames = false; }

    void SetUp() override {
        AudioTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use device
        // and tone without checks of their own.
        ASSERT_TRUE(device->isOpen()) << "OpenAL Soft's loopback device is needed";
        tone = testClip("tone.wav");
        ASSERT_NE(tone, nullptr);
    }

    std::shared_ptr<AudioClip> tone;
};

TEST_F(SourceTest, PlayingIsHeardAndStoppingSilences) {
    AudioSource* source = makeSource(tone);
    // Below 1e-4 counts as silence and above 0.1 as sound. The wide gap keeps small mixer
    // differences from deciding a test.
    EXPECT_LT(mixPeak(0.1f), 1e-4f);
    source->play();
    EXPECT_GT(mixPeak(0.1f), 0.1f);
    EXPECT_TRUE(source->isPlaying());
    source->stop();
    EXPECT_LT(mixPeak(0.1f), 1e-4f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.f);
}

TEST_F(SourceTest, ASoundEndsWithItsClipUnlessItLoops) {
    AudioSource* once = makeSource(tone);
    AudioSource* looping = makeSource(testClip("tone.wav"));
    looping->setLoop(true);
    once->play();
    looping->play();
    // Called to move the mixer on; the peak is not used. After 0.75 s the 0.5 s tone has ended
    // once, and the looping one is 0.25 s into its second pass.
    mixPeak(0.75f);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(looping->isPlaying());
    EXPECT_NEAR(looping->time(), 0.25f, 0.01f);
    EXPECT_GT(mixPeak(0.1f), 0.1f);
    looping->stop();
    EXPECT_LT(mixPeak(0.1f), 1e-4f);
}

TEST_F(SourceTest, PitchTwoEndsInHalfTheTime) {
    AudioSource* fast = makeSource(tone);
    // Halves the 0.5 s tone to 0.25 s, so it plays at 0.2 s and is over at 0.3 s.
    fast->setPitch(2);
    fast->play();
    mixPeak(0.2f);
    EXPECT_TRUE(fast->isPlaying());
    mixPeak(0.1f);
    EXPECT_FALSE(fast->isPlaying());
}

TEST_F(SourceTest, DisabledOrInactiveSourcesAreSilent) {
    AudioSource* source = makeSource(tone);
    source->setEnabled(false);
    source->play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_LT(mixPeak(0.1f), 1e-4f);

    source->setEnabled(true);
    source->play();
    EXPECT_GT(mixPeak(0.05f), 0.1f);
    source->setEnabled(false);  // disabling stops the sound
    EXPECT_FALSE(source->isPlaying());
    EXPECT_LT(mixPeak(0.1f), 1e-4f);

    source->setEnabled(true);
    source->play();
    // Switching off the whole object must stop the sound just as disabling the component does.
    source->object().setActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_LT(mixPeak(0.1f), 1e-4f);
}

TEST_F(SourceTest, MuteSilencesWithoutStopping) {
    AudioSource* source = makeSource(tone);
    // Looping rules out the end of the clip as a reason for silence.
    source->setLoop(true);
    source->play();
    // The peak at full volume is the reference, so the check at half volume does not depend on how
    // loud the file is.
    const float loud = mixPeak(0.05f);
    // The mixer glides to a new gain over its next block; measure after that.
    source->setVolume(0.5f);
    mixPeak(0.05f);
    EXPECT_NEAR(mixPeak(0.05f), loud * 0.5f, loud * 0.05f);
    source->setMute(true);
    mixPeak(0.05f);
    EXPECT_LT(mixPeak(0.05f), 1e-4f);
    EXPECT_TRUE(source->isPlaying());
    source->setMute(false);
    // No extra block is needed here: the peak is the loudest sample, so a quiet start while the
    // gain rises does not matter.
    EXPECT_GT(mixPeak(0.05f), 0.1f);
}

TEST_F(SourceTest, ApplicationPauseHoldsPlayingSources) {
    AudioSource* source = makeSource(tone);
    source->play();
    mixPeak(0.1f);
    engine().setPaused(true);
    // Renders twice the length of the clip while paused. A source that ran on would have ended by
    // now.
    EXPECT_LT(mixPeak(1.f), 1e-4f);
    EXPECT_TRUE(source->isPlaying());
    engine().setPaused(false);
    EXPECT_GT(mixPeak(0.1f), 0.1f);
    // 0.1 s before the pause and 0.1 s after it; the second rendered in between does not count.
    EXPECT_NEAR(source->time(), 0.2f, 0.01f);
}

TEST_F(SourceTest, ANewClipStopsTheOldOne) {
    AudioSource* source = makeSource(tone);
    source->setLoop(true);
    source->play();
    source->setClip(tone);  // the same clip plays on
    EXPECT_TRUE(source->isPlaying());
    // A different clip ends the sound and does not start by itself, so play() is needed again.
    source->setClip(testClip("chord.flac"));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_LT(mixPeak(0.1f), 1e-4f);
    source->play();
    EXPECT_GT(mixPeak(0.1f), 0.1f);
}

TEST_F(SourceTest, DestroyingTheSourceOrItsObjectEndsTheSound) {
    AudioSource* a = makeSource(tone, "A");
    AudioSource* b = makeSource(tone, "B");
    a->play();
    b->play();
    // One source is destroyed as a component and the other along with its whole object. Rendering
    // runs no engine frame, so a step is taken before listening.
    Object::destroy(a);
    Object::destroy(&b->object());
    step();
    EXPECT_LT(mixPeak(0.1f), 1e-4f);
}

TEST_F(SourceTest, ACopyTakesTheSettingsButNotThePlayback) {
    AudioSource* original = makeSource(tone);
    original->setLoop(true);
    original->setVolume(0.5f);
    original->setPitch(1.5f);
    original->play();
    Object* copyObject = Object::instantiate(original->object());
    auto* copy = copyObject->getComponent<AudioSource>();
    ASSERT_NE(copy, nullptr);
    // The copy shares the same clip object and does not load one of its own.
    EXPECT_EQ(copy->clip(), tone);
    EXPECT_TRUE(copy->loop());
    EXPECT_EQ(copy->volume(), 0.5f);
    EXPECT_EQ(copy->pitch(), 1.5f);
    EXPECT_FALSE(copy->isPlaying());

    original->stop();  // the copy has a voice of its own and is silent
    EXPECT_LT(mixPeak(0.1f), 1e-4f);
    copy->play();
    EXPECT_GT(mixPeak(0.1f), 0.1f);
    // Playing the copy must not start the original again.
    EXPECT_FALSE(original->isPlaying());
}

TEST_F(SourceTest, PlayOnAwakeStartsOnTheFirstFrameAndOnEachEnable) {
    // Made without makeSource, which would turn off play on awake.
    auto* source = Object::create("Auto")->addComponent<AudioSource>();
    source->setClip(tone);  // set after creation, as scene code does
    EXPECT_FALSE(source->isPlaying());
    step();
    EXPECT_TRUE(source->isPlaying());
    source->object().setActive(false);
    mixPeak(0.6f);
    source->object().setActive(true);
    // Making the object active again starts the sound at once, with no step in between, unlike the
    // first start.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_GT(mixPeak(0.1f), 0.1f);
}
