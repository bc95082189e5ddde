/*
 * Runs particle systems through simulated time and checks how many particles live, where they go
 * and that they are drawn. The tests start from make(), whose settings give exact counts, and
 * change the settings before emission. Time moves by step() and advance() through the engine, or
 * by simulate() on the system itself.
 */
#include "RenderTest.h"

#include "platform/core/Random.h"
#include "platform/render/ParticleSystem.h"

#include <gtest/gtest.h>

class ParticleSystemTest : public RenderTest {
protected:
    ParticleSystem* make() {
        auto* ps = Object::create("Particles")->addComponent<ParticleSystem>();
        auto& s = ps->settings();
        s.rateOverTime = 0;
        s.startLifetime = 1.f;
        s.startSpeed = 2.f;
        s.spread = 0;
        s.looping = false;
        s.duration = 0.5f;
        // A burst is a time with a least and a greatest count; equal counts leave nothing to
        // chance. Five particles come at 0 s and three at 0.25 s, both within the 0.5 s duration.
        s.bursts = {{0.f, 5, 5}, {0.25f, 3, 3}};
        return ps;
    }
};

TEST_F(ParticleSystemTest, BurstsLifetimeAndTheEndOfPlay) {
    auto* ps = make();
    EXPECT_FALSE(ps->isPlaying());
    step();
    ASSERT_TRUE(ps->isPlaying());        // played at its start
    EXPECT_EQ(ps->particleCount(), 5u);  // with the burst at time 0, in the same first step
    advance(0.3f);
    EXPECT_EQ(ps->particleCount(), 8u);
    for (const auto& p : ps->particles()) {
        EXPECT_NEAR(p.velocity.x, 0.f, 1e-4f);  // straight up: direction 90, no spread
        EXPECT_NEAR(p.velocity.y, 2.f, 1e-4f);
    }
    advance(0.8f);  // first burst dead at 1 s, emission over at 0.5 s
    // About 1.1 s have passed: the five from 0 s have outlived their 1 s, and the three from 0.25
    // s last until 1.25 s.
    EXPECT_EQ(ps->particleCount(), 3u);
    // Play goes on while particles live, even though emission has ended.
    EXPECT_TRUE(ps->isPlaying());
    advance(0.3f);
    EXPECT_EQ(ps->particleCount(), 0u);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isAlive());
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndLetsParticlesLive) {
    auto* ps = make();
    step();
    ps->stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isAlive());
    advance(0.4f);
    EXPECT_EQ(ps->particleCount(), 5u);  // no second burst
    ps->play();
    step();
    // play() starts again from time 0, so the first burst repeats and joins the five that are
    // still alive.
    EXPECT_EQ(ps->particleCount(), 10u);
}

TEST_F(ParticleSystemTest, RateAndLoopingKeepEmitting) {
    auto* ps = make();
    auto& s = ps->settings();
    s.bursts.clear();
    s.looping = true;
    s.rateOverTime = 30;
    s.startLifetime = 10.f;
    ps->clear();
    advance(2.f);
    // 30 per second for 2 s gives 60, and a lifetime of 10 s means that none has died. The margin
    // of one allows for rounding at the steps.
    EXPECT_NEAR(double(ps->particleCount()), 60.0, 1.0);
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, GravityBendsThePathAndSameSeedRepeats) {
    auto run = [&](std::uint64_t seed) {
        // Seeding has to come before play(), because emission with a spread draws random
        // directions.
        Random::seed(seed);
        auto* ps = make();
        ps->settings().gravityModifier = 1;
        ps->settings().spread = 180;
        ps->clear();
        ps->stop();
        ps->play();
        // 0.3 s reaches past the second burst at 0.25 s, so all eight particles exist before the
        // next call moves them.
        ps->simulate(0.3f);  // both bursts come out
        ps->simulate(0.2f);  // and fly
        std::vector<Vec2> out;
        for (const auto& p : ps->particles()) {
            out.push_back(p.position);
            EXPECT_LT(p.velocity.y,
                      2.f - 9.81f * 0.2f + 1e-3f);  // at most 2 up, minus 0.2 s of gravity
        }
        Object::destroy(&ps->object());
        return out;
    };
    const auto a = run(7), b = run(7), c = run(8);
    ASSERT_EQ(a.size(), 8u);  // both bursts
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(ParticleSystemTest, ParticlesAreDrawn) {
    auto* ps = make();
    ps->settings().startColor = Color::rgba8(255, 0, 0);
    ps->settings().startSpeed = 0.f;
    ps->settings().startSize = 2.f;
    ps->clear();
    // Emits one particle directly. With no speed it stays at the emitter, whose origin is the
    // centre pixel (32, 24).
    ps->emit(1);
    auto shot = frame();
    EXPECT_GT(shot->getPixel(32, 24).r, 100);
    EXPECT_EQ(shot->getPixel(2, 2), kBlue);
}
