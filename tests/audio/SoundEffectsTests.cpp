// The sound-effects switch heard through a loopback mix: every sound but the music falls silent,
// at once, and stays so across a restart.
#include "support/EngineTest.h"
#include "support/Tones.h"

#include "audio/MusicManager.h"
#include "audio/SoundEffects.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/backend/EngineSystems.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Platform.h"
#include "platform/services/TempDir.h"

#include <algorithm>
#include <cmath>

using Model::SoundEffects;

namespace {
class SoundEffectsTest : public EngineTest {
protected:
    void onEngineCreated(Engine& engine) override {
        EngineSystemsSetup setup;
        setup.platform =
            std::make_unique<Platform>(Platform::testParts(BC_TEST_ASSETS, data.path()));
        setup.audio.mode = AudioDevice::Mode::Loopback;
        setup.audio.renderWithFrames = false;  // the test mixes when it listens
        setup.desktopAds = false;
        addEngineSystems(engine, std::move(setup));
        device = engine.findSystem<AudioDevice>();
    }
    void TearDown() override {
        Model::MusicManager::instance = nullptr;
        EngineTest::TearDown();
    }
    /// A new engine on the same data folder, as after a restart of the game.
    void restart() {
        engine_.reset();
        EngineTest::SetUp();
        SoundEffects::Init();
    }
    AudioSource* effect() {
        auto* source = Object::create("Effect")->addComponent<AudioSource>(makeTone("tap", 4.f));
        source->setPlayOnAwake(false);
        return source;
    }
    AudioSource* music() {
        Object* o = Object::create("[Music]");
        o->setActive(false);
        auto* source = o->addComponent<AudioSource>(makeTone("song", 4.f, 330));
        source->setPlayOnAwake(false);
        o->addComponent<Model::MusicManager>();
        o->setActive(true);
        return source;
    }
    /// The loudest sample of the next tenth of a second, after the mixer's short fade of a
    /// change in gain.
    float loudness() {
        device->render(std::size_t(device->frequency() / 50));
        const auto mix = device->render(std::size_t(device->frequency() / 10));
        float peak = 0;
        for (float s : mix) peak = std::max(peak, std::abs(s));
        return peak;
    }

    TempDir data;
    AudioDevice* device = nullptr;
};
}  // namespace

TEST_F(SoundEffectsTest, OffSilencesEveryEffectAtOnceButNotTheMusic) {
    ASSERT_TRUE(device->isOpen());
    SoundEffects::Init();
    EXPECT_TRUE(SoundEffects::isEnabled());
    AudioSource* tap = effect();
    step();
    tap->play();
    EXPECT_GT(loudness(), 0.1f);

    SoundEffects::enabled(false);  // while it plays
    EXPECT_LT(loudness(), 1e-4f);
    EXPECT_TRUE(tap->isPlaying()) << "silent, not stopped: what waits for its end still waits";
    effect()->play();  // a later one too
    EXPECT_LT(loudness(), 1e-4f);

    tap->stop();
    AudioSource* song = music();
    step();
    song->play();
    EXPECT_GT(loudness(), 0.1f);

    SoundEffects::enabled(true);
    song->stop();
    tap->play();
    EXPECT_GT(loudness(), 0.1f);
}

TEST_F(SoundEffectsTest, TheSwitchIsKeptInTheStoreAcrossARestart) {
    SoundEffects::enabled(false);
    EXPECT_EQ(Platform::current().store().getInt(SoundEffects::CONFIG_KEY, 1), 0);
    restart();
    EXPECT_FALSE(SoundEffects::isEnabled());
    AudioSource* tap = effect();
    step();
    tap->play();
    EXPECT_LT(loudness(), 1e-4f);
}
