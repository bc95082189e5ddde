// The treehouse hub in the play scene, entered and left as a child does: the princess's idle
// animation and her laugh, the icons' invitation, the ad rhythm on every entry and departure,
// the parents' music switch behind the gate, and the clouds through the window. Positions are read
// from the scene.
#include "support/GameTest.h"

#include "ads/Admob.h"
#include "app/Game.h"
#include "app/MainModel.h"
#include "audio/MusicManager.h"
#include "camera/ParallaxManager.h"
#include "content/PlayScene.h"
#include "games/hub/GameControllerMain.h"
#include "games/hub/HubScreen.h"
#include "gate/ParentalControl.h"
#include "kit/AssetCache.h"
#include "platform/ads/FakeBannerView.h"
#include "platform/ads/FakeInterstitialAd.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/ui/UIRect.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Drives the hub in the loaded play scene through the same switches and taps a child causes, and
// keeps plain pointers to the game and the hub controller for the length of a test. A test calls
// enter() first, because the helpers that tap need the hub on screen.
class HubTest : public GameTest {
protected:
    // The base set-up comes first, then the scene, then the lookups that need the scene. The
    // controller is found by screen index and cast to its type, so a wrong entry gives null, and
    // the assertion then stops the test body from running on a null pointer.
    void SetUp() override {
        GameTest::SetUp();
        loadPlayScene();
        game = Object::find("Game")->getComponent<Game>();
        hub = game->gameControllers[screenIndex(Screen::Hub)].as<GameControllerMain>().get();
        ASSERT_NE(hub, nullptr);
    }
    void enter() {
        game->selectGame(Screen::Hub);
        step();
    }
    // Leaves through selectGame for another game, so a test can depart at a chosen moment without
    // finding an icon. The single step gives the switch one frame before anything is checked.
    void leave() {
        game->selectGame(Screen::Hamster);
        step();
    }
    // Track 0 is the track the idle animations and the laugh share, so its name tells which of
    // them is playing now.
    std::string animation() { return hub->princess->state().currentName(0); }
    // The box's enabled flag tells whether she can be tapped, and its bounds give the place to
    // tap.
    BoxCollider2D& princessBox() { return *hub->princess->object().getComponent<BoxCollider2D>(); }
    void tapPrincess() { tap(Vec2(princessBox().bounds().center)); }
    // A UI rect's centre is in screen pixels while tap() takes a world position, so the point goes
    // through the camera first. The assertion returns from this helper alone, and the calling test
    // carries on.
    void press(const std::string& name) {
        Object* o = Object::find(name);
        ASSERT_NE(o, nullptr) << name;
        tap(Vec2(
            camera().screenToWorld(Vec3(o->getComponent<UIRect>()->screenRect().center(), 0.f))));
    }
    // The three digits are read from the gate itself each time, then pressed in order on the keys
    // named after them. The gate must already be open, so a tap that failed to open it shows up
    // here.
    void typeTheGateAnswer() {
        Model::ParentalControl& gate = *MainModel::instance->parentalControl;
        ASSERT_TRUE(gate.isOpen());
        for (int i = 0; i < 3; ++i) press("Key" + std::to_string(gate.passBlockPanel[i]));
    }

    Game* game = nullptr;
    GameControllerMain* hub = nullptr;
};

}  // namespace

TEST_F(HubTest, LeavingWithinTwoSecondsChoosesNoIdleAnimationAndPlaysNoSound) {
    enter();
    const std::string before = animation();
    advance(1.9f);
    leave();
    // The idle animation is due 2 s after entry. 1.9 s in the hub and 3 s away make 4.9 s, so a
    // choice left pending by the departure would have come due by now and changed the animation
    // compared below.
    advance(3.f);
    enter();
    EXPECT_EQ(animation(), before);
    EXPECT_FALSE(hub->Audio->isPlaying());
}

TEST_F(HubTest, AfterTwoSecondsSheTakesUpAnIdleAnimationWithItsBabySound) {
    enter();
    advance(2.1f);
    const auto& names = hub->animationNames;
    const auto found = std::find(names.begin(), names.end(), animation());
    ASSERT_NE(found, names.end()) << animation();
    EXPECT_TRUE(hub->princess->state().current(0)->loop());
    EXPECT_TRUE(hub->Audio->isPlaying());
    // Names and sounds run in parallel: the animation at index 2 goes with the sound at index 2,
    // so the position found in one list picks the clip from the other.
    EXPECT_EQ(hub->Audio->clip(), hub->babySounds[std::size_t(found - names.begin())]);
}

// Over many visits she takes up each of her idle animations; each comes with a baby sound of its
// own, started on the frame she takes it up, from a clip that has its samples.
TEST_F(HubTest, EachIdleAnimationStartsItsOwnBabySoundOnThatFrame) {
    std::map<std::string, std::shared_ptr<AudioClip>> heard;
    // The animation may repeat from visit to visit, so visits go on until all names have been
    // heard. The cap of 60 keeps an animation that never comes from looping for ever, and the size
    // check after the loop then fails.
    for (int visit = 0; visit < 60 && heard.size() < hub->animationNames.size(); ++visit) {
        enter();
        // The track entry is compared, not its name: she may take up an animation with the same
        // name as the one already playing, and that is still a new start.
        const TrackEntry* before = hub->princess->state().current(0).get();
        // Waits frame by frame for up to 180 frames, or 3 s, which covers the 2 s delay. Stopping
        // on the very frame of the change is what lets the sound's start be checked below.
        for (int frame = 0; frame < 60 * 3 && hub->princess->state().current(0).get() == before;
             ++frame)
            step();
        const std::string name = animation();
        SCOPED_TRACE(name);
        ASSERT_NE(hub->princess->state().current(0).get(), before);
        ASSERT_TRUE(hub->Audio->isPlaying());
        // Two frames at 60 a second is the most the clip may have played, so a sound begun earlier
        // than the animation fails.
        EXPECT_LT(hub->Audio->time(), 1.f / 30.f);
        const std::shared_ptr<AudioClip> clip = hub->Audio->clip();
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->isLoaded());
        EXPECT_GT(clip->frames(), 0);
        // emplace leaves an existing entry alone and returns it, so a second visit with the same
        // animation is compared with the clip first heard for it.
        EXPECT_EQ(heard.emplace(name, clip).first->second, clip) << "another sound than before";
        leave();
    }
    EXPECT_EQ(heard.size(), hub->animationNames.size());
    std::set<const AudioClip*> clips;
    for (const auto& [name, clip] : heard) clips.insert(clip.get());
    // The set holds clips by address. If two names had the same clip, five names would leave four
    // clips and the sizes would differ.
    EXPECT_EQ(clips.size(), heard.size()) << "two animations share a sound";
}

// Each icon shows the picture the screen table gives the screen its tap opens, and every
// mini-game has one.
TEST_F(HubTest, EachIconShowsThePictureOfTheScreenItOpens) {
    const std::vector<Object*> icons = hubIcons(hub->object());
    ASSERT_EQ(icons.size(), minigames().size());
    std::set<int> opened;
    for (Object* icon : icons) {
        SCOPED_TRACE(icon->name());
        // The tap of the round before left the hub for a mini-game, so the hub has to be entered
        // again for the next icon.
        enter();
        tap(Vec2(icon->transform().position()));
        // Game::game is used as an index into the screen table just below, so it must be a
        // mini-game before the table is read.
        ASSERT_TRUE(isMinigame(Game::game)) << "its tap opened no mini-game";
        const ScreenEntry& screen = kScreens[std::size_t(Game::game)];
        opened.insert(Game::game);
        const auto art = kit::AssetCache::current().art(screen.icon);
        ASSERT_TRUE(art) << screen.icon;
        const auto* renderer = icon->getComponent<SpriteRenderer>();
        ASSERT_TRUE(renderer && renderer->sprite());
        EXPECT_EQ(renderer->sprite()->texture(), art->texture)
            << "it opens " << screen.name << " but does not show " << screen.icon;
    }
    // A set drops repeats, so equal sizes mean no two icons open the same game.
    EXPECT_EQ(opened.size(), icons.size());
}

TEST_F(HubTest, EveryEntryHidesTheBannerAndStepsTheInterstitialsTheFirstDepartureRequestsIt) {
    advance(3.5f);  // the opening; the ad wrapper is up
    ASSERT_TRUE(Admob::instance);
    Object* frame = hub->banner.get();
    ASSERT_NE(frame, nullptr);
    for (int visit = 0; visit < 3; ++visit) {
        // Read before the entry steps a frame. The exact comparison below therefore asks for the
        // moment of the switch itself, not that of a later frame.
        const double entered = Time::time();
        enter();
        EXPECT_EQ(MainModel::instance->offsetTimeAds, entered) << visit;
        EXPECT_FALSE(frame->activeSelf());
        // Before the first departure no banner need have been requested, so this check is made
        // just when there is one.
        if (FakeBannerView* banner = ads().lastBanner()) {
            EXPECT_TRUE(banner->hidden) << visit;
        }
        advance(4.f);
        leave();
        EXPECT_TRUE(frame->activeSelf());
        ASSERT_EQ(ads().banners.size(), 1u) << visit;  // requested once, shown again after
        EXPECT_FALSE(ads().lastBanner()->hidden) << visit;
        advance(4.f);
    }
}

TEST_F(HubTest, AnIconsSwellReturnsToItsScaleAndNeverTouchesZ) {
    enter();
    std::vector<Vec3> rest;
    for (const auto& icon : hub->gameIcons) rest.push_back(icon->localScale());
    bool swelled = false;
    // Nine seconds of frames, checked one by one, so a brief overshoot cannot slip between
    // samples. An icon resting at 1.0 must pass 1.05 at some point and never exceed 1.1 beyond
    // rounding.
    for (int frame = 0; frame < 60 * 9; ++frame) {
        step();
        for (std::size_t i = 0; i < rest.size(); ++i) {
            const Vec3 s = hub->gameIcons[i]->localScale();
            ASSERT_EQ(s.z, rest[i].z);
            ASSERT_LE(s.x, rest[i].x * 1.1f + 1e-4f);
            swelled = swelled || s.x > rest[i].x * 1.05f;
        }
    }
    EXPECT_TRUE(swelled);
    advance(2.f);  // between two cycles' swells
    for (std::size_t i = 0; i < rest.size(); ++i)
        EXPECT_NEAR(hub->gameIcons[i]->localScale().x, rest[i].x, 1e-4f) << i;
}

TEST_F(HubTest, LeavingMidSwellPutsTheIconBack) {
    enter();
    std::vector<Vec3> rest;
    for (const auto& icon : hub->gameIcons) rest.push_back(icon->localScale());
    advance(4.3f);
    leave();
    enter();
    // The comparison is exact and comes one frame after the return, so a scale kept from the
    // swell, or one still easing back, fails.
    for (std::size_t i = 0; i < rest.size(); ++i)
        EXPECT_EQ(hub->gameIcons[i]->localScale(), rest[i]) << i;
}

TEST_F(HubTest, ATapDuringTheLaughDoesNothingAndSheSmilesAfter) {
    enter();
    advance(2.1f);  // her idle animation has begun
    tapPrincess();
    ASSERT_EQ(animation(), "idle-excited");
    // Keeps the track entry of this laugh. A second laugh would have the same name but another
    // entry, so comparing entries shows that the second tap did not restart it.
    const auto laugh = hub->princess->state().current(0);
    EXPECT_FALSE(princessBox().enabled());
    advance(0.5f);
    tapPrincess();
    EXPECT_EQ(hub->princess->state().current(0), laugh);
    advance(laugh->duration());
    EXPECT_EQ(animation(), "idle-smiling");
    EXPECT_TRUE(princessBox().enabled());
    tapPrincess();
    EXPECT_EQ(animation(), "idle-excited");
}

TEST_F(HubTest, HerIdleAnimationTakingOverTheLaughLeavesHerTappable) {
    enter();
    advance(1.5f);
    tapPrincess();
    ASSERT_EQ(animation(), "idle-excited");
    // The laugh began at 1.5 s and this reaches 2.1 s, so it has been replaced before its end. Her
    // box must be enabled again even though the laugh was cut short.
    advance(0.6f);  // the idle animation starts at 2 s
    EXPECT_TRUE(princessBox().enabled());
}

TEST_F(HubTest, LeavingMidLaughLeavesHerTappable) {
    enter();
    tapPrincess();
    ASSERT_EQ(animation(), "idle-excited");
    leave();
    enter();
    EXPECT_TRUE(princessBox().enabled());
    advance(3.f);
    tapPrincess();
    EXPECT_EQ(animation(), "idle-excited");
}

TEST_F(HubTest, TheMusicSwitchAnswersOnlyBehindTheGate) {
    enter();
    Model::MusicManager& music = *Model::MusicManager::instance;
    ASSERT_TRUE(music.isEnabled());
    Object* button = Object::find("MusicButton");
    ASSERT_NE(button, nullptr);
    const auto onArt = button->getComponent<SpriteRenderer>()->sprite();
    tap(Vec2(button->transform().position()));
    // The tap opens the gate and changes nothing yet; the music turns off once the answer has been
    // typed.
    EXPECT_TRUE(music.isEnabled());
    typeTheGateAnswer();
    EXPECT_FALSE(music.isEnabled());
    EXPECT_NE(button->getComponent<SpriteRenderer>()->sprite(), onArt);
    tap(Vec2(button->transform().position()));
    typeTheGateAnswer();
    EXPECT_TRUE(music.isEnabled());
    EXPECT_EQ(button->getComponent<SpriteRenderer>()->sprite(), onArt);
}

TEST_F(HubTest, TheCloudsDriftBetweenTheSkyAndTheWall) {
    enter();
    // Pairs compare by sorting layer first and by order within the layer second, which is how
    // sprites are stacked. A smaller pair is drawn further back.
    const auto depth = [](const Object& o) {
        const auto* r = o.getComponent<SpriteRenderer>();
        return std::pair(r->sortingLayerIndex(), r->sortingOrder());
    };
    const Object* wall = hub->object().findChild("Background");
    ASSERT_NE(wall, nullptr);
    const Object* sky = wall->findChild("Window/Sky");
    ASSERT_NE(sky, nullptr);
    std::vector<Object*> clouds;
    for (const auto* drift : hub->object().getComponentsInChildren<ParallaxManager>())
        for (const auto& cloud : drift->obj) clouds.push_back(cloud.get());
    ASSERT_GE(clouds.size(), 2u);
    std::vector<float> before;
    for (const Object* cloud : clouds) {
        EXPECT_LT(depth(*cloud), depth(*wall)) << cloud->path();
        EXPECT_GT(depth(*cloud), depth(*sky)) << cloud->path();
        before.push_back(cloud->transform().position().x);
    }
    advance(1.f);
    for (std::size_t i = 0; i < clouds.size(); ++i)
        EXPECT_NE(clouds[i]->transform().position().x, before[i]) << clouds[i]->path();
}
