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
#include "games/hub/GameControllerMain.h"
#include "gate/ParentalControl.h"
#include "platform/ads/FakeBannerView.h"
#include "platform/ads/FakeInterstitialAd.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/ui/UIRect.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// An index into game->gameControllers and also the argument of selectGame, so one number both
// finds the controller and opens its screen.
constexpr int kHub = 1;
constexpr int kHamster = 2;

// SetUp loads the play scene but does not go into the hub, so each test picks the moment of its
// first enter() and the time spent inside counts from there.
class HubTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        loadPlayScene();
        game = Object::find("Game")->getComponent<Game>();
        hub = game->gameControllers[kHub].as<GameControllerMain>().get();
        ASSERT_NE(hub, nullptr);
    }
    // Steps one frame after the switch, so what a test reads next is the hub's state one frame in.
    // That frame counts towards the two seconds before the idle animation.
    void enter() {
        game->selectGame(kHub);
        step();
    }
    // Choosing another game is what takes the child out of the hub; the tests use the hamster game
    // for nothing else.
    void leave() {
        game->selectGame(kHamster);
        step();
    }
    std::string animation() { return hub->princess->state().currentName(0); }
    BoxCollider2D& princessBox() { return *hub->princess->object().getComponent<BoxCollider2D>(); }
    void tapPrincess() { tap(Vec2(princessBox().bounds().center)); }
    // The button's rectangle is in screen space while tap() takes a world point, hence the trip
    // through the camera. A name that isn't found ends only this helper, and the calling test goes
    // on.
    void press(const std::string& name) {
        Object* o = Object::find(name);
        ASSERT_NE(o, nullptr) << name;
        tap(Vec2(
            camera().screenToWorld(Vec3(o->getComponent<UIRect>()->screenRect().center(), 0.f))));
    }
    // Reads the three expected digits from the gate's own model and presses the key named after
    // each: 4, 0, 7 would press Key4, Key0 and Key7. The gate must already be open.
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
    // Stays away past the two-second mark, so a choice still pending from the visit would show up
    // here as a changed animation or a playing sound.
    advance(3.f);
    enter();
    EXPECT_EQ(animation(), before);
    EXPECT_FALSE(hub->Audio->isPlaying());
}

TEST_F(HubTest, AfterTwoSecondsSheTakesUpAnIdleAnimationWithItsBabySound) {
    enter();
    advance(2.1f);
    const auto& names = hub->animationNames;
    // The choice may be any entry of the list, so the test looks up which one is playing instead
    // of expecting a fixed name.
    const auto found = std::find(names.begin(), names.end(), animation());
    ASSERT_NE(found, names.end()) << animation();
    EXPECT_TRUE(hub->princess->state().current(0)->loop());
    EXPECT_TRUE(hub->Audio->isPlaying());
    // The two lists run in parallel: the animation at index 2 must come with babySounds[2].
    EXPECT_EQ(hub->Audio->clip(), hub->babySounds[std::size_t(found - names.begin())]);
}

TEST_F(HubTest, EveryEntryHidesTheBannerAndStepsTheInterstitialsTheFirstDepartureRequestsIt) {
    advance(3.5f);  // the opening; the ad wrapper is up
    ASSERT_TRUE(Admob::instance);
    Object* frame = hub->banner.get();
    ASSERT_NE(frame, nullptr);
    for (int visit = 0; visit < 3; ++visit) {
        // Read before enter() steps a frame, because the comparison below is exact and wants the
        // time of the entry itself.
        const double entered = Time::time();
        enter();
        EXPECT_EQ(MainModel::instance->offsetTimeAds, entered) << visit;
        EXPECT_FALSE(frame->activeSelf());
        // There may be no banner yet on the first visit, as it is requested on the first
        // departure; later visits do check that it is hidden.
        if (FakeBannerView* banner = ads().lastBanner()) {
            EXPECT_TRUE(banner->hidden) << visit;
        }
        advance(4.f);
        leave();
        EXPECT_TRUE(frame->activeSelf());
        // The count must still be 1 after the third visit, so coming and going reuses one banner
        // instead of adding another each time.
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
    // Nine seconds, looked at frame by frame so that no moment of a swell is skipped. With a
    // resting x of 1, no frame may show more than 1.1 and some frame must pass 1.05.
    for (int frame = 0; frame < 60 * 9; ++frame) {
        step();
        for (std::size_t i = 0; i < rest.size(); ++i) {
            const Vec3 s = hub->gameIcons[i]->localScale();
            ASSERT_EQ(s.z, rest[i].z);
            ASSERT_LE(s.x, rest[i].x * 1.1f + 1e-4f);
            // Without this flag, icons that never moved would pass the limits above.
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
    // The scales are compared exactly afterwards, so the icon has to be put back to its stored
    // size and not merely come near it.
    advance(4.3f);
    leave();
    enter();
    for (std::size_t i = 0; i < rest.size(); ++i)
        EXPECT_EQ(hub->gameIcons[i]->localScale(), rest[i]) << i;
}

TEST_F(HubTest, ATapDuringTheLaughDoesNothingAndSheSmilesAfter) {
    enter();
    advance(2.1f);  // her idle animation has begun
    tapPrincess();
    ASSERT_EQ(animation(), "idle-excited");
    // Keeps the track entry and not the name: a laugh started again would carry the same name but
    // be a different entry.
    const auto laugh = hub->princess->state().current(0);
    EXPECT_FALSE(princessBox().enabled());
    advance(0.5f);
    tapPrincess();
    EXPECT_EQ(hub->princess->state().current(0), laugh);
    // Half a second of the laugh has already gone by, so a full duration more lands past its end.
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
    // 1.5 s and 0.6 s make 2.1 s, just over the mark. The idle animation replaces the laugh on the
    // track, so enabling the box again can't depend on the laugh playing to its end.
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
    // Long enough for the idle animation to start on the second visit, so the last tap meets her
    // in her ordinary state.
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
    // Taken while the music is on, so both later pictures can be compared with it.
    const auto onArt = button->getComponent<SpriteRenderer>()->sprite();
    // This tap only brings up the gate; the music must still be on until the answer is typed.
    // Turning it back on goes through the gate as well.
    tap(Vec2(button->transform().position()));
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
    // Pairs compare by layer first and by order only within the same layer, so (1, 9) lies behind
    // (2, 0).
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
    // Keeps the loops below from passing on an empty list.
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
