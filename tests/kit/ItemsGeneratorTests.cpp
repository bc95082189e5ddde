/*
 * Runs an ItemsGenerator frame by frame and checks what its volleys launch, how items leave and
 * when the completion callback fires. The fixture builds inactive templates and one generator;
 * launched items become the generator's children, so counting children follows a volley. Tests
 * move the game on with step() and advance(), so a launch or a destruction shows only after enough
 * frames. A Ref turns false once its object is destroyed, and several tests wait on that.
 */
#include <algorithm>
#include <cmath>

#include "audio/AutoDestroyAudio.h"
#include "kit/Firework.h"
#include "kit/ItemBase.h"
#include "kit/ItemsGenerator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "support/GameTest.h"
#include "support/Tones.h"

namespace {

class ItemsGeneratorTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // This value is static and outlives any one generator, so without the reset a side left by
        // an earlier test would carry over.
        ItemsGenerator::wichSide = 0;
        Object* templates = Object::create("Templates");
        templates->setActive(false);

        Object* burst = Object::create("Burst", templates);
        auto* particles = burst->addComponent<ParticleSystem>();
        particles->settings().looping = false;

        Object* rocket = Object::create("Firework", templates);
        rocket->addComponent<SpriteRenderer>();
        rocket->addComponent<AutoDestroyAudio>()->audioClip = makeTone("burst", 0.5f);
        auto* firework = rocket->addComponent<Firework>();
        firework->particleSystem = particles;

        Object* o = Object::create("Generator");
        o->addComponent<AudioSource>()->setPlayOnAwake(false);
        generator = o->addComponent<ItemsGenerator>();
        generator->audioClipIgnition = makeTone("ignition", 0.3f);
        generator->items.push_back(firework);
        // Side items stand still: they only need to be counted and placed.
        for (const char* name : {"Fish", "FishRed", "FishYellow"}) {
            generator->items.push_back(Object::create(name, templates)->addComponent<ItemBase>());
        }
        generator->onCompleteCallback([this] { ++completions; });
        step();
    }

    std::size_t items() const { return generator->object().childCount(); }
    Object* item(std::size_t k) const { return generator->object().child(k); }
    /// The separate object that plays a firework's burst (made on the firework's first frame).
    static Ref<Object> soundOf(Object& rocket) {
        return rocket.getComponent<AutoDestroyAudio>()->gameObjectAudio;
    }

    ItemsGenerator* generator = nullptr;
    int completions = 0;
};

TEST_F(ItemsGeneratorTest, TwoPlaysWithoutAFrameBetweenGiveOneVolleyOfSix) {
    generator->play(ItemsGenerator::ITEM_FIREWORK, ItemsGenerator::ORIGIN_RIGHT_AND_LEFT);
    generator->play(ItemsGenerator::ITEM_FIREWORK, ItemsGenerator::ORIGIN_RIGHT_AND_LEFT);
    advance(0.74f);
    EXPECT_EQ(items(), 0u) << "the first item comes 0.75 s after play";
    // Items come 0.75 s apart, the sixth at 4.5 s, and the clock now reads 0.74 + 4.5 = 5.24 s.
    // The 5 s after that would reveal a seventh.
    advance(6 * 0.75f);
    EXPECT_EQ(items(), 6u);
    advance(5.f);
    EXPECT_EQ(items(), 6u);
}

TEST_F(ItemsGeneratorTest, FirstFourSideItemsUseEveryHeightOnce) {
    generator->play(ItemsGenerator::ITEM_FIREWORK, ItemsGenerator::ORIGIN_RIGHT_AND_LEFT);
    advance(6.f);
    ASSERT_EQ(items(), 6u);
    std::vector<float> heights;
    for (std::size_t k = 0; k < 4; ++k) {
        const Vec3 p = item(k)->transform().position();
        EXPECT_EQ(std::abs(p.x), 10.f);
        EXPECT_NE(item(k)->name(), "Firework") << "side volleys are fish whatever the type";
        heights.push_back(p.y);
    }
    // The order in which heights are used is left open, so the four are sorted before they are
    // compared with the full set.
    std::sort(heights.begin(), heights.end());
    EXPECT_EQ(heights, (std::vector<float>{-3.2f, -1.6f, 0.f, 1.6f}));
    // After a side volley the static value matches the last item: 1 if it stands on the right, 0
    // if on the left.
    EXPECT_EQ(ItemsGenerator::wichSide, item(5)->transform().position().x > 0 ? 1 : 0);
}

TEST_F(ItemsGeneratorTest,
       FireworkFromTheBottomRisesTiltedAndLeavesAfterAboutThreeAndAHalfSeconds) {
    generator->play(ItemsGenerator::ITEM_FIREWORK, ItemsGenerator::ORIGIN_BOTTOM);
    while (items() == 0) step();
    // Held as a Ref because the loop further down runs until the rocket is destroyed and the
    // handle turns false.
    Ref<Object> rocket = item(0);
    const Vec3 start = rocket->transform().position();
    EXPECT_EQ(start.y, -5.f);
    EXPECT_EQ(start.x, std::round(start.x));
    EXPECT_TRUE(start.x >= -4.f && start.x <= 3.f);
    EXPECT_TRUE(generator->object().getComponent<AudioSource>()->isPlaying()) << "ignition";
    const double launched = Time::time();
    step();
    Ref<Object> sound = soundOf(*rocket);
    ASSERT_TRUE(sound);
    const Vec3 heading = rocket->transform().up();
    const Vec3 moved = rocket->transform().position() - start;
    EXPECT_NEAR(glm::dot(glm::normalize(moved), heading), 1.f, 1e-4f)
        << "the nose points along the path";
    // A tilt of at most 10 degrees allows tan(10°) = 0.176 units of sideways drift per unit
    // climbed.
    EXPECT_LE(std::abs(moved.x) / moved.y, std::tan(glm::radians(10.f)));
    while (rocket) step();
    // 15 units at 4.25 per second, a little longer when tilted; the base's limit of 8 is not used.
    EXPECT_NEAR(Time::time() - launched, 3.55, 0.08);
    step();
    EXPECT_FALSE(sound) << "a rocket that leaves unburst takes its sound object with it";
}

TEST_F(ItemsGeneratorTest, VolleyCompletesOnceAfterSixEndsUnlessStopped) {
    generator->play(ItemsGenerator::ITEM_FIREWORK, ItemsGenerator::ORIGIN_BOTTOM);
    // The sixth rocket starts at 4.5 s and flies for about 3.6 s, so all have left by roughly 8.1
    // s.
    advance(15.f);
    EXPECT_EQ(items(), 0u);
    EXPECT_EQ(completions, 1);

    generator->play(ItemsGenerator::ITEM_FIREWORK, ItemsGenerator::ORIGIN_TOP);
    while (items() < 1) step();
    EXPECT_EQ(item(0)->transform().position().y, 5.f);
    while (items() < 2) step();
    // Stopping ends further launches but lets the two in flight finish, so the count stays at 2 or
    // below and falls to 0 by itself.
    generator->stop();
    std::size_t most = 0;
    for (int frame = 0; frame < 15 * 60; ++frame) {
        step();
        most = std::max(most, items());
    }
    EXPECT_EQ(most, 2u);
    EXPECT_EQ(items(), 0u);
    EXPECT_EQ(completions, 1) << "a stopped volley never completes";
}

TEST_F(ItemsGeneratorTest, BurstLeavesParticlesAndASoundThatOutlivesTheRocket) {
    generator->play(ItemsGenerator::ITEM_FIREWORK, ItemsGenerator::ORIGIN_BOTTOM);
    while (items() == 0) step();
    step();
    auto* rocket = item(0)->getComponent<Firework>();
    Ref<Object> rocketObject = &rocket->object();
    Ref<Object> sound = soundOf(rocket->object());
    const Vec3 at = rocket->transform().position();
    rocket->burst();
    rocket->destroy();  // in the same frame: must not cut the sound or report twice
    step();
    EXPECT_FALSE(rocketObject);
    ASSERT_TRUE(sound);
    EXPECT_TRUE(sound->getComponent<AudioSource>()->isPlaying());
    Scene* scene = generator->object().scene();
    Object* sparks = nullptr;
    for (std::size_t k = 0; k < scene->rootCount(); ++k) {
        // The template named Burst sits under Templates, so a root object of that name is the copy
        // the rocket released.
        if (scene->root(k)->name() == "Burst") sparks = scene->root(k);
    }
    ASSERT_NE(sparks, nullptr);
    EXPECT_NEAR(glm::distance(sparks->transform().position(), at), 0.f, 1e-4f);
    EXPECT_TRUE(sparks->getComponent<ParticleSystem>()->isAlive());
    // The burst clip lasts 0.5 s, so after 0.6 s it has ended and its object is gone.
    advance(0.6f);
    EXPECT_FALSE(sound);

    advance(12.f);  // the other five leave the screen
    EXPECT_EQ(completions, 1);
}

TEST_F(ItemsGeneratorTest, ResetDestroysItemsInFlightWithoutReportingThem) {
    generator->play(ItemsGenerator::ITEM_FIREWORK, ItemsGenerator::ORIGIN_RIGHT_AND_LEFT);
    advance(6.f);
    ASSERT_EQ(items(), 6u);
    // Unlike stop(), which lets items finish, reset() removes them by the next frame, and their
    // ends do not count towards completion.
    generator->reset();
    step();
    EXPECT_EQ(items(), 0u);
    EXPECT_EQ(completions, 0);
}

TEST_F(ItemsGeneratorTest, FireworkColourAndLimit) {
    generator->play(ItemsGenerator::ITEM_FIREWORK, ItemsGenerator::ORIGIN_BOTTOM);
    while (items() == 0) step();
    step();
    auto* rocket = item(0)->getComponent<Firework>();
    rocket->changeColor(Color(1, 0, 0), 3);
    EXPECT_EQ(rocket->getColor(), 3);
    EXPECT_EQ(rocket->getComponent<SpriteRenderer>()->color(), Color(1, 0, 0));
    rocket->setLimitY(-4.f);
    Ref<Object> ref = &rocket->object();
    // From -5 to the new limit of -4 is 1 unit, about 0.24 s at 4.25 units per second, so 0.4 s is
    // enough. The usual climb of 15 units would still be under way.
    advance(0.4f);
    EXPECT_FALSE(ref) << "its own limit is the one it tests";
}

}  // namespace
