/*
 * Checks the music player, the one-shot sounds and the transition sound: fades, track choice, the
 * saved on/off setting, and when objects remove themselves. makePlayer assembles a player from
 * short generated tones, and the tests then move game time forward with step and advance.
 * Lifetimes are watched through Ref handles, which turn false once their object is destroyed.
 * Destruction is therefore checked after a step and not right after the destroy call.
 */
#include "support/GameTest.h"
#include "support/Tones.h"

#include "audio/AutoDestroyAudio.h"
#include "audio/AutoDestroyAudioObject.h"
#include "audio/MusicManager.h"
#include "audio/SoundTransition.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Platform.h"

using Model::MusicManager;

namespace {
class MusicTest : public GameTest {
protected:
    MusicManager* makePlayer(bool playOnAwake = false) {
        Object* o = Object::create("[Music]");
        // Kept inactive so that the source settings and the track list are in place before the
        // player starts.
        o->setActive(false);
        auto* source = o->addComponent<AudioSource>(
            makeTone("default", 4.f, 440, AudioClip::Storage::Streamed));
        source->setPlayOnAwake(playOnAwake);
        source->setVolume(0.8f);
        auto* m = o->addComponent<MusicManager>();
        m->tracks = {makeTone("t0", 4.f, 440, AudioClip::Storage::Streamed),
                     makeTone("t1", 4.f, 440, AudioClip::Storage::Streamed)};
        o->setActive(true);
        return m;
    }
    /// A new engine on the same data folder, as after a restart of the game.
    void restartEngine() {
        // The old engine is destroyed before the new one is built. Only EngineTest::SetUp is
        // repeated, and the stored settings are expected to be still there.
        engine_.reset();
        EngineTest::SetUp();
    }
};
}  // namespace

TEST_F(MusicTest, FadeInReachesItsVolumeOnGameTime) {
    MusicManager* m = makePlayer();
    step();
    m->Play(1.5f);
    EXPECT_TRUE(m->sound->isPlaying());
    advance(0.75f);
    // Half of the 1.5 second fade has passed, so the volume is half of the source's 0.8.
    EXPECT_NEAR(m->sound->volume(), 0.4f, 0.03f);
    Time::setTimeScale(0);
    advance(1.f);
    EXPECT_NEAR(m->sound->volume(), 0.4f, 0.03f);  // frozen with the game
    Time::setTimeScale(1);
    // 0.75 + 0.8 = 1.55 seconds of unfrozen time, just past the end of the fade, so the volume has
    // to be exactly the configured one.
    advance(0.8f);
    EXPECT_FLOAT_EQ(m->sound->volume(), 0.8f);
    m->Play(0);  // already playing: nothing
    EXPECT_TRUE(m->sound->isPlaying());
}

TEST_F(MusicTest, FadeOutStopsAndRestoresTheVolume) {
    MusicManager* m = makePlayer();
    step();
    m->Play(0);
    m->Stop(1.f);
    m->Play(1.f);  // still playing during the fade-out: nothing
    advance(0.5f);
    EXPECT_NEAR(m->sound->volume(), 0.4f, 0.03f);
    // 1.1 seconds in total, past the 1 second fade. The volume returns to 0.8 after the stop, so
    // the next Play does not start from silence.
    advance(0.6f);
    EXPECT_FALSE(m->sound->isPlaying());
    EXPECT_FLOAT_EQ(m->sound->volume(), 0.8f);
}

TEST_F(MusicTest, TrackIndexAtOrBeyondTheListPlaysTheDefault) {
    MusicManager* m = makePlayer();
    step();
    // The two listed tracks plus the source's own default clip.
    EXPECT_EQ(m->totalTracks(), 3);
    m->playTrack(1, 0);
    EXPECT_EQ(m->sound->clip()->name(), "t1");
    m->playTrack(2, 0);
    EXPECT_EQ(m->sound->clip()->name(), "default");
    // Moves away from the default first, so that index 9 has to bring it back and the check cannot
    // pass on the earlier clip.
    m->playTrack(0, 0);
    m->playTrack(9, 0);
    EXPECT_EQ(m->sound->clip()->name(), "default");
    EXPECT_TRUE(m->sound->isPlaying());
    EXPECT_THROW(m->playTrack(-1, 0), std::out_of_range);
}

TEST_F(MusicTest, OnOffSettingSurvivesARestart) {
    MusicManager* m = makePlayer(true);
    step();
    EXPECT_TRUE(m->isEnabled());
    m->enabled(false);
    // The fallback of -1 tells a stored 0 apart from a key that was not written.
    EXPECT_EQ(Platform::current().store().getInt(MusicManager::CONFIG_KEY, -1), 0);
    restartEngine();
    MusicManager* again = makePlayer(true);
    step();
    EXPECT_FALSE(again->isEnabled());
    again->enabled(true);
    // Turning the music on again also starts it, with no separate Play call.
    EXPECT_TRUE(again->sound->isPlaying());
}

TEST_F(MusicTest, SecondPlayerDestroysItselfAndMissingSourceIsLogged) {
    MusicManager* first = makePlayer();
    Ref<Object> second = &makePlayer()->object();
    step();
    EXPECT_FALSE(second);
    EXPECT_EQ(MusicManager::instance.get(), first);

    std::vector<std::string> lines;
    Log::setSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
    // The first player has to be gone, otherwise the next one would be treated as a duplicate and
    // not get as far as the missing source.
    Object::destroy(&first->object());
    step();
    Object::create("[Music]")->addComponent<MusicManager>();
    Log::setSink({});
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Require a AudioSource component"),
              lines.end());
}

TEST_F(MusicTest, OneShotOutlivesItsOwnerAndRemovesItselfAfterwards) {
    Object* owner = Object::create("Firework");
    auto* shot = owner->addComponent<AutoDestroyAudio>();
    shot->audioClip = makeTone("burst", 0.5f);
    step();
    // The sound lives on a root object of its own, named after the clip, which is why destroying
    // the owner does not cut it off.
    Ref<Object> soundObject = shot->gameObjectAudio;
    ASSERT_TRUE(soundObject);
    EXPECT_EQ(soundObject->name(), "burst");
    EXPECT_EQ(soundObject->parent(), nullptr);
    shot->Play();
    Object::destroy(owner);
    step();
    ASSERT_TRUE(soundObject);
    EXPECT_TRUE(soundObject->getComponent<AudioSource>()->isPlaying());
    // The clip lasts 0.5 seconds, so by now it has ended and its object has removed itself.
    advance(0.6f);
    EXPECT_FALSE(soundObject);
}

TEST_F(MusicTest, OneShotNeverPlayedLeavesNoObjectAndMissingClipIsNone) {
    Object* owner = Object::create("Firework");
    auto* shot = owner->addComponent<AutoDestroyAudio>();
    step();
    Ref<Object> soundObject = shot->gameObjectAudio;
    EXPECT_EQ(soundObject->name(), "none");
    // An explicit destroy of a sound that was not played also has to take its separate object
    // along. The next test gets there without this call.
    shot->destroy();
    Object::destroy(owner);
    step();
    EXPECT_FALSE(soundObject);
}

TEST_F(MusicTest, OwnerDestroyedFromOutsideTakesItsUnplayedSoundAlong) {
    Object* owner = Object::create("Firework");
    auto* shot = owner->addComponent<AutoDestroyAudio>();
    shot->audioClip = makeTone("burst", 0.5f);
    step();
    Ref<Object> soundObject = shot->gameObjectAudio;
    Object::destroy(owner);
    step();
    EXPECT_FALSE(soundObject);
}

TEST_F(MusicTest, TransitionSoundSurvivesASceneChange) {
    engine().scenes().registerScene(5, "Next", [](Scene&) {});
    Object* o = Object::create("transition");
    auto* t = o->addComponent<SoundTransition>();
    step();
    t->setSound(makeTone("swoosh", 0.5f));
    t->playSound();
    Ref<Object> ref = o;
    // The new scene is empty, so the object can be alive after this step only by having been
    // carried across the change.
    engine().scenes().loadScene(5);
    step();
    EXPECT_TRUE(ref);
    advance(0.6f);
    EXPECT_FALSE(ref);
}

TEST_F(MusicTest, TransitionSoundPlayedBeforeItsFirstFrameIsHeardAndRemoved) {
    // The clip can arrive by direct assignment to the field or through setSound. Both have to work
    // before the component has had its first frame.
    for (const bool fromEditor : {true, false}) {
        Object* o = Object::create("transition");
        auto* t = o->addComponent<SoundTransition>();
        if (fromEditor) {
            t->sound = makeTone("swoosh", 0.5f);
        } else {
            t->setSound(makeTone("swoosh", 0.5f));
        }
        t->playSound();  // in the frame it was made, before its first frame
        Ref<Object> ref = o;
        step();
        ASSERT_TRUE(ref) << fromEditor;
        EXPECT_TRUE(t->soundSource->isPlaying()) << fromEditor;
        // The first frame must not add a second source next to the one playSound already uses.
        EXPECT_EQ(o->getComponents<AudioSource>().size(), 1u) << fromEditor;
        advance(0.6f);
        EXPECT_FALSE(ref) << fromEditor;
    }
}
