/*
 * Checks the values that tweens write over time: end values for different kinds of target, easing,
 * loops, delays, rotation modes, shakes, fades and the time scale. A test usually creates an
 * object, builds a tween on it, moves the engine on by frames or seconds, and compares the
 * transform or a captured variable with a worked-out value. Sixty steps make one second, so
 * step(30) is halfway through a one-second tween. Landings are mostly compared exactly, values in
 * mid-flight mostly with a tolerance.
 */
#include "TweenFixture.h"

#include "platform/core/Random.h"
#include "platform/core/Time.h"

#include <cmath>
#include <vector>

namespace {

// Distance between two angles in degrees, the short way round.
float angleGap(float a, float b) { return std::abs(std::fmod(a - b + 540.f, 360.f) - 180.f); }

TEST_F(TweenTest, MoveReachesItsEndExactlyAfterItsDuration) {
    Object* o = Object::create("hamster");
    o->transform().setPosition({-2.f, 1.f, 0.f});
    int completed = 0;
    Tween t = tween::moveX(o->transform(), 15.f, 1.5f).onComplete([&] { ++completed; });

    // One frame short of the 90 that make 1.5 s. OutQuad, used when no ease is given, then has
    // (1/90)^2 of the 17 units left, about 0.002, which lies between the two limits below.
    step(89);
    EXPECT_LT(o->transform().position().x, 15.f);
    EXPECT_GT(o->transform().position().x, 14.9f);  // OutQuad is nearly there
    EXPECT_TRUE(t.isPlaying());
    step(1);
    // y keeps its 1, so moveX writes x alone.
    EXPECT_EQ(o->transform().position(), Vec3(15.f, 1.f, 0.f));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.isActive());  // auto-killed
    // Half a second more would expose a tween that completes twice.
    step(30);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, EveryTargetKindLandsOnItsEndValue) {
    Object* o = Object::create("o");
    Object* parent = Object::create("parent");
    Object* child = Object::create("child", parent);
    // The offset and the scale of 2 make world and local values differ. To reach world (4, 5, 6)
    // the child needs local (1.5, 1.5, 1.5), since (4 - 1) / 2 = 1.5. That conversion is why its
    // position is compared with a tolerance.
    parent->transform().setPosition({1.f, 2.f, 3.f});
    parent->transform().setLocalScale(Vec3(2.f));
    o->transform().setPosition({1.f, 2.f, 3.f});
    auto* tint = o->addComponent<Tint>();
    float plain = 0.f;
    Vec2 v2(0.f);

    tween::move(child, {4.f, 5.f, 6.f}, 0.5f);
    tween::localMoveY(o->transform(), -7.f, 0.5f);
    tween::scale(child->ref(), 3.f, 0.5f);
    tween::color(*tint, Color(0.2f, 0.4f, 0.6f, 0.8f), 0.5f);
    tween::to(10.f, 20.f, 0.5f, [&](float v) { plain = v; });
    // The start value comes from the getter and each new value goes through the setter, so any
    // variable can be tweened without a target object.
    tween::value([&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2(3.f, -3.f), 0.5f);
    advance(0.5f);

    EXPECT_NEAR(glm::length(child->transform().position() - Vec3(4.f, 5.f, 6.f)), 0.f, 1e-5f);
    EXPECT_EQ(o->transform().localPosition(), Vec3(1.f, -7.f, 3.f));
    EXPECT_EQ(child->transform().localScale(), Vec3(3.f));
    EXPECT_EQ(tint->value, Color(0.2f, 0.4f, 0.6f, 0.8f));
    EXPECT_EQ(plain, 20.f);
    EXPECT_EQ(v2, Vec2(3.f, -3.f));
    EXPECT_EQ(manager().activeCount(), 0u);
}

TEST_F(TweenTest, EaseShapesTheWay) {
    Object* o = Object::create("o");
    tween::moveX(o, 10.f, 1.f).ease(Ease::Linear);
    Object* p = Object::create("p");
    tween::moveX(p, 10.f, 1.f).ease(Ease::InQuad);
    step(30);
    EXPECT_NEAR(o->transform().position().x, 5.f, 1e-4f);
    // InQuad at one half is 0.25, so 2.5 of the 10 units.
    EXPECT_NEAR(p->transform().position().x, 2.5f, 1e-4f);
}

TEST_F(TweenTest, ATweenOnlyCountsTimeAfterItWasMade) {
    // Made during update of frame N: it ends on the frame whose game time reaches T + d.
    struct Starter : Component {
        Tween t;
        double startedAt = 0, endedAt = 0;
        void start() override {
            startedAt = Time::time();
            t = tween::localMoveX(transform(), 1.f, 0.5f).onComplete([this] {
                endedAt = Time::time();
            });
        }
    };
    auto* s = Object::create("s")->addComponent<Starter>();
    step(60);
    // If the frame in which the tween was made counted as elapsed time, the end would come one
    // frame early, at about 0.483 s, and miss this tolerance.
    EXPECT_NEAR(s->endedAt - s->startedAt, 0.5, 1e-4);
}

TEST_F(TweenTest, RestartLoopsRunEveryCycleFromTheStart) {
    Object* o = Object::create("o");
    int steps = 0, completed = 0;
    Tween t = tween::moveX(o, 10.f, 1.f)
                  .ease(Ease::Linear)
                  .loops(3)
                  .onStepComplete([&] { ++steps; })
                  .onComplete([&] { ++completed; });
    // One whole cycle and half of the second, hence one step callback and x back at 5.
    advance(1.5f);
    EXPECT_EQ(steps, 1);
    EXPECT_NEAR(o->transform().position().x, 5.f, 1e-3f);
    EXPECT_EQ(t.completedLoops(), 1);
    advance(1.5f);
    // The last cycle reports a step as well, so three steps go with one completion.
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(o->transform().position().x, 10.f);
}

TEST_F(TweenTest, YoyoGoesForthThenBackToTheStart) {
    Object* o = Object::create("o");
    o->transform().setPosition({2.f, 0.f, 0.f});
    // The way out and the way back count as one loop each, so two loops last two seconds and
    // finish at the start value.
    tween::moveX(o, 10.f, 1.f).loops(2, LoopType::Yoyo);
    advance(1.f);
    EXPECT_EQ(o->transform().position().x, 10.f);
    step(15);  // a quarter of the way back, eased backwards (OutQuad mirrored)
    // A quarter of the way back leaves 0.75 of the curve: OutQuad gives 1 - 0.25^2 = 0.9375, so x
    // is 2 + 8 * 0.9375 = 9.5.
    EXPECT_NEAR(o->transform().position().x, 2.f + 8.f * evaluateEase(Ease::OutQuad, 0.75f), 1e-3f);
    advance(0.75f);
    EXPECT_EQ(o->transform().position().x, 2.f);
}

TEST_F(TweenTest, IncrementalLoopsAddTheChangeEachCycle) {
    Object* o = Object::create("o");
    int completed = 0;
    // Each half-second cycle adds the same change of 2 to where the last one ended: 2, then 4,
    // then 6.
    tween::localMoveY(o, 2.f, 0.5f).loops(3, LoopType::Incremental).onComplete([&] {
        ++completed;
    });
    advance(1.f);
    EXPECT_NEAR(o->transform().localPosition().y, 4.f, 1e-5f);
    advance(0.5f);
    EXPECT_NEAR(o->transform().localPosition().y, 6.f, 1e-5f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    Object* o = Object::create("o");
    int steps = 0, completed = 0;
    Tween t = tween::rotate(o, {0.f, 0.f, 90.f}, 0.25f)
                  .loops(-1, LoopType::Yoyo)
                  .onStepComplete([&] { ++steps; })
                  .onComplete([&] { ++completed; });
    advance(2.f);
    // Two seconds hold eight cycles of 0.25 s, and each way of the yoyo counts as one.
    EXPECT_EQ(steps, 8);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(t.isPlaying());
    t.kill(true);  // completing an endless tween is the one way to its onComplete
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DelayWaitsAndStartValuesAreReadWhenItEnds) {
    Object* o = Object::create("o");
    int completed = 0;
    tween::moveX(o, 10.f, 1.f).ease(Ease::Linear).delay(0.5f).onComplete([&] { ++completed; });
    advance(0.25f);
    o->transform().setPosition({4.f, 0.f, 0.f});  // moved while the tween waits
    advance(0.25f);
    EXPECT_NEAR(o->transform().position().x, 4.f, 1e-5f);
    advance(0.5f);
    // Halfway from 4 to 10 is 7. A start value read when the tween was made would have given 5.
    EXPECT_NEAR(o->transform().position().x, 7.f, 1e-3f);
    // Delay and move together last 1.5 s, and one second has passed, so the end is exactly 30
    // frames away: 29 without completion, then one with it.
    step(29);
    EXPECT_EQ(completed, 0);
    step(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(o->transform().position().x, 10.f);
}

TEST_F(TweenTest, ZeroDurationCompletesAtOnceWithTheEndValue) {
    Object* o = Object::create("o");
    int completed = 0;
    // The callback is attached after scale returns, so a completion inside scale itself would be
    // missed; the next step delivers it.
    tween::scale(o, 0.f, 0.f).onComplete([&] { ++completed; });
    step(1);
    EXPECT_EQ(o->transform().localScale(), Vec3(0.f));
    EXPECT_EQ(completed, 1);
    // An endless zero-length loop must not hang the frame.
    int cycles = 0;
    tween::scale(o, 1.f, 0.f).loops(-1).onStepComplete([&] { ++cycles; });
    step(3);
    // A zero-length cycle runs once per frame, so three steps give three cycles.
    EXPECT_EQ(cycles, 3);
}

TEST_F(TweenTest, RotationModes) {
    struct Case {
        RotateMode mode;
        float from, to;
        float atQuarter, atEnd;  // z angle as read back, 0..360
    };
    // Fast takes the short way round, so 350 to 10 is +20 and a quarter of it reads 355.
    // FastBeyond360 keeps the full 720, so a quarter is 180. The add modes treat the value as a
    // change: 30 + 90 / 4 = 52.5, and 30 - 60 = -30 is read back as 330.
    const Case cases[] = {
        {RotateMode::Fast, 350.f, 10.f, 355.f, 10.f},          // +20 through 0
        {RotateMode::Fast, 10.f, 350.f, 5.f, 350.f},           // -20 through 0
        {RotateMode::Fast, 0.f, 720.f, 0.f, 0.f},              // already there
        {RotateMode::FastBeyond360, 0.f, 720.f, 180.f, 0.f},   // two whole turns
        {RotateMode::LocalAxisAdd, 30.f, 90.f, 52.5f, 120.f},  // adds 90
        {RotateMode::WorldAxisAdd, 30.f, -60.f, 15.f, 330.f},  // adds -60
    };
    for (const Case& c : cases) {
        // A new object for each case keeps the start angle free of the previous turn.
        Object* o = Object::create("o");
        o->transform().setEulerAngles({0.f, 0.f, c.from});
        tween::rotate(o, {0.f, 0.f, c.to}, 1.f, c.mode).ease(Ease::Linear);
        step(15);
        EXPECT_LT(angleGap(o->transform().eulerAngles().z, c.atQuarter), 0.01f)
            << int(c.mode) << " to " << c.to;
        step(45);
        // Compared as a gap because angles on either side of 0, such as 359.999 and 0, are far
        // apart as plain numbers.
        EXPECT_LT(angleGap(o->transform().eulerAngles().z, c.atEnd), 0.01f)
            << int(c.mode) << " to " << c.to;
        Object::destroy(o);
    }
}

TEST_F(TweenTest, ShakesWanderAndComeBackToWhereTheyStarted) {
    Object* o = Object::create("icon");
    o->transform().setLocalPosition({1.f, 2.f, 3.f});
    o->transform().setLocalEulerAngles({0.f, 0.f, 20.f});
    const Quat rotation = o->transform().localRotation();
    tween::shakePosition(o, 2.f, 0.2f, 5, 90.f, false, true);
    tween::shakeRotation(o, 1.f, 5.f, 5, 90.f, true);

    float farthest = 0.f, biggestTurn = 0.f;
    // Stops one frame before the two-second position shake ends; the rotation shake is over after
    // the first 60 frames.
    for (int i = 0; i < 119; ++i) {
        step(1);
        const Vec3 d = o->transform().localPosition() - Vec3(1.f, 2.f, 3.f);
        EXPECT_EQ(d.z, 0.f);  // a float strength leaves z alone
        EXPECT_LE(std::abs(d.x), 0.2f + 1e-5f);
        EXPECT_LE(std::abs(d.y), 0.2f + 1e-5f);
        farthest = std::max(farthest, glm::length(d));
        // Undoing the start rotation leaves just the turn added by the shake, whose angle can then
        // be measured.
        const Quat q = glm::inverse(rotation) * o->transform().localRotation();
        const float turn = glm::degrees(glm::angle(q));
        biggestTurn = std::max(biggestTurn, turn);
    }
    // The limits inside the loop would also hold for an object that never moved, so these two
    // demand visible motion.
    EXPECT_GT(farthest, 0.05f);
    EXPECT_GT(biggestTurn, 1.f);
    step(1);
    EXPECT_EQ(o->transform().localPosition(), Vec3(1.f, 2.f, 3.f));
    const Quat back = o->transform().localRotation();
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(back[i], rotation[i], 1e-6f);
}

TEST_F(TweenTest, ShakesRepeatWithTheSameSeed) {
    auto path = [this](std::uint64_t seed) {
        // Seeding before the tween is built puts its random draws after the seed, so seed 7 gives
        // one path twice and seed 8 another.
        Random::seed(seed);
        Object* o = Object::create("o");
        tween::shakePosition(o, 0.5f, Vec3(1.f, 1.f, 1.f), 10, 90.f, true, false);
        std::vector<Vec3> points;
        for (int i = 0; i < 30; ++i) {
            step(1);
            points.push_back(o->transform().localPosition());
        }
        Object::destroy(o);
        return points;
    };
    const auto a = path(7), b = path(7), c = path(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Whole numbers are expected because the tween was built with snapping on.
    for (const Vec3& p : a) EXPECT_EQ(p, glm::round(p));  // snapping
}

TEST_F(TweenTest, FadeChangesOnlyAlpha) {
    auto* tint = Object::create("food")->addComponent<Tint>();
    tint->value = Color(1.f, 0.5f, 0.f, 1.f);
    tween::fade(*tint, 0.f, 1.f);
    step(30);
    // A tween that wrote back the whole starting colour would restore red to 1 here; fade must
    // leave the 0.25 in place.
    tint->value.r = 0.25f;  // others may change the colour meanwhile
    advance(0.5f);
    EXPECT_EQ(tint->value, Color(0.25f, 0.5f, 0.f, 0.f));
}

TEST_F(TweenTest, FromStartsAtTheGivenValueAndEndsWhereTheTargetWas) {
    Object* o = Object::create("o");
    o->transform().setLocalScale(Vec3(1.f));
    // from() swaps the roles: the given 0 becomes the start and the current scale of 1 the end.
    // The check below comes before any step, so the start value is written right away.
    tween::scale(o, 0.f, 0.3f).from();
    EXPECT_EQ(o->transform().localScale(), Vec3(0.f));  // at once
    advance(0.3f);
    EXPECT_EQ(o->transform().localScale(), Vec3(1.f));

    o->transform().setPosition({1.f, 0.f, 0.f});
    // With relative() the 2 is a distance, so the move ends at 1 + 2 = 3.
    tween::moveX(o, 2.f, 0.3f).relative();
    advance(0.3f);
    EXPECT_EQ(o->transform().position().x, 3.f);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
    Object* a = Object::create("a");
    Object* b = Object::create("b");
    // A scale of zero stops game time while frames go on, so only the unscaled tween can make
    // progress.
    Time::setTimeScale(0.f);
    tween::moveX(a, 1.f, 0.5f).unscaled();
    tween::moveX(b, 1.f, 0.5f);
    advance(0.5f);
    EXPECT_EQ(a->transform().position().x, 1.f);
    EXPECT_EQ(b->transform().position().x, 0.f);
}

}  // namespace
