/*
 * Steps small motion, styling and clean-up components through frames of about 1/60 s and checks
 * the objects they move, change or destroy. A test sets a component's fields, runs step() and
 * reads back transforms, progress or renderer state. Expected distances and counts follow from
 * speed or time multiplied by the number of frames. Bounds that must hold all the way, such as the
 * radius of an eye, are checked after each step and not just at the end.
 */
#include "fx/AutoDestroyParticleSystem.h"
#include "fx/FixedSkeletonUtilityEyeConstraint.h"
#include "fx/FollowPoints.h"
#include "fx/SenoidalAnimation.h"
#include "fx/SetSortingLayer.h"
#include "fx/TakeOutGameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/skeleton/Bone.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MotionTest : public EngineTest {
protected:
    void onEngineCreated(Engine& e) override {
        e.addSystem(std::make_unique<RenderSystem>()).setDrawEveryFrame(false);
    }
    static Vec3 at(const Object& o) { return o.transform().position(); }
    // Makes one scene object per position and returns references to their transforms, in the order
    // given, which is the order of travel. The objects stay in the scene after the call.
    static std::vector<Ref<Transform>> pointsAt(std::initializer_list<Vec3> where) {
        std::vector<Ref<Transform>> out;
        for (const Vec3& p : where) {
            Object* o = Object::create("Point");
            o->transform().setPosition(p);
            out.emplace_back(&o->transform());
        }
        return out;
    }
};

TEST_F(MotionTest, FollowPointsGoesRoundOnceALapEachWay) {
    for (auto travel : {FollowPoints::TypeTravel::Restart, FollowPoints::TypeTravel::Circle}) {
        Object* o = Object::create("Bird");
        // The points lie at z 0, so starting at z 3 shows that following the path changes only x
        // and y.
        o->transform().setPosition({0, 0, 3.f});
        auto* f = o->addComponent<FollowPoints>();
        f->typeTravel = travel;
        // 6 units a second is 0.1 a frame, so the 600 frames below cover about 60 units.
        f->speed = 6.f;
        f->followWithAngle = false;
        f->setPoints(pointsAt({{0, 0, 0}, {3, 0, 0}, {3, 3, 0}}));
        int laps = 0;
        f->setOnCompleteCallback([&] { ++laps; });
        float maxX = 0.f;
        bool passedBack = false;  // on the way from the last point to the first
        for (int i = 0; i < 60 * 10; ++i) {
            step();
            const Vec3 p = at(*o);
            ASSERT_EQ(p.z, 3.f);
            maxX = std::max(maxX, p.x);
            // The first two legs run along y = 0 and x = 3, so a position inside this box can only
            // be on the diagonal from (3, 3) back to (0, 0). The Restart jump must cross it
            // without a frame inside.
            if (p.x > 0.2f && p.x < 2.8f && p.y > 0.2f) passedBack = true;
        }
        // A lap is 9 units (Restart: 6 plus the jump, which costs a frame) or 3 + 3 + 4.24.
        const int expected = travel == FollowPoints::TypeTravel::Restart ? 10 - 1 : 5;
        // Restart: 60 units over laps of 6 give 10, less one for the frames spent on jumps.
        // Circle: 60 / 10.24 is 5.86, so 5 whole laps. The tolerance of one lap absorbs small
        // losses at the start and the corners.
        EXPECT_NEAR(laps, expected, 1) << int(travel);
        EXPECT_EQ(passedBack, travel == FollowPoints::TypeTravel::Circle);
        // The corner at x = 3 must be reached but not overshot, although the bird moves in steps
        // of 0.1.
        EXPECT_FLOAT_EQ(maxX, 3.f);
        Object::destroy(o);
    }
}

TEST_F(MotionTest, FollowPointsWithTooFewPointsStays) {
    for (std::size_t n : {0u, 1u}) {
        Object* o = Object::create("Still");
        o->transform().setPosition({1, 1, 0});
        auto* f = o->addComponent<FollowPoints>();
        // One point is no path either: the object must neither go to (5, 5) nor count as playing.
        if (n == 1) f->points = pointsAt({{5, 5, 0}});
        step(30);
        EXPECT_FALSE(f->isPlay);
        EXPECT_EQ(at(*o), Vec3(1, 1, 0));
    }
}

TEST_F(MotionTest, SenoidalInProximityModeWaitsForTheTargetAndRestartsItsWave) {
    Object* target = Object::create("Finger");
    target->transform().setPosition({20, 0, 0});
    Object* o = Object::create("Balloon");
    auto* s = o->addComponent<SenoidalAnimation>();
    s->activeWithDistance = true;
    s->startValueWithDistance = true;
    s->startValue = 0.f;
    s->target = Ref<Transform>(&target->transform());
    // At 20 units the target is out of range, so half a second passes with neither progress nor
    // movement. At 2 units, further down, it is in range.
    step(30);
    EXPECT_EQ(at(*o), Vec3(0.f));
    EXPECT_EQ(s->progress, 0.f);
    target->transform().setPosition({2, 0, 0});
    step(30);
    const float near = s->progress;
    // Progress grows by the frame time, so 30 frames make about 0.5, and x is its sine, about
    // 0.48.
    EXPECT_NEAR(near, 0.5f, 0.02f);
    EXPECT_NEAR(at(*o).x, std::sin(near), 1e-4f);
    target->transform().setPosition({20, 0, 0});
    step(10);
    EXPECT_EQ(s->progress, near);  // still while far
    target->transform().setPosition({2, 0, 0});
    step();
    // Coming back into range resets progress to startValue, 0, so one frame later it holds a
    // single frame's time and not the earlier 0.5 plus one frame.
    EXPECT_NEAR(s->progress, kFrame, 1e-5f);  // the wave starts again
}

// A head with two eye bones on a skeleton of its own, built from text.
constexpr const char* kFace =
    R"({"bones": [{"name": "root"}, {"name": "head", "parent": "root", "y": 1},
  {"name": "eyeL", "parent": "head", "x": -0.3, "y": 0.2},
  {"name": "eyeR", "parent": "head", "x": 0.3, "y": 0.2}], "slots": [], "animations": {}})";

TEST_F(MotionTest, EyesFollowTheTargetAndNeverLeaveTheirRadius) {
    Object* face = Object::create("Hamster");
    face->transform().setPosition({2, 0, 0});
    face->transform().setLocalScale({0.5f, 0.5f, 1.f});
    auto* skeleton = face->addComponent<SkeletonAnimation>(SkeletonData::parse(kFace, "face"));
    auto* eyes = face->addComponent<FixedSkeletonUtilityEyeConstraint>();
    eyes->eyes = {"eyeL", "eyeR"};
    eyes->radius = 0.1f;
    Object* finger = Object::create("Finger");
    eyes->target = Ref<Transform>(&finger->transform());
    step();
    auto eyeWorld = [&](const char* bone) {
        // The bone's position is in the skeleton's own space, so the scale and position of the
        // face still have to be applied.
        const Vec2 p = skeleton->skeleton().findBone(bone)->worldPosition();
        return face->transform().transformPoint({p, 0.f});
    };
    // In the skeleton eyeL rests at x -0.3, y 1 + 0.2 = 1.2. Halved by the scale and moved by 2,
    // that is (1.85, 0.6) in the world. The radius is checked in these world units, so the face's
    // scale must not shrink it.
    const Vec3 restL = face->transform().transformPoint({-0.3f, 1.2f, 0.f});
    const Vec3 targets[] = {{-30, 0, 0}, {40, 40, 0}, {2, 0.7f, 0}, {2.1f, -9, 0}};
    for (const Vec3& t : targets) {
        finger->transform().setPosition(t);
        for (int i = 0; i < 20; ++i) {
            // Checked on each frame, since the eye must also stay inside on its way from one
            // target to the next.
            step();
            ASSERT_LE(glm::length(eyeWorld("eyeL") - restL), 0.1f + 1e-4f);
        }
    }
    // Looking far to the left: the left eye sits a whole radius to the left.
    finger->transform().setPosition({-30, 1.1f, 0});
    step(30);
    // Seen from (1.85, 0.6) the finger is 31.85 to the left and only 0.5 up, so almost the whole
    // radius of 0.1 goes into x.
    EXPECT_NEAR(eyeWorld("eyeL").x - restL.x, -0.1f, 1e-3f);
    // The character runs off: its eyes come along inside the radius.
    for (int i = 0; i < 30; ++i) {
        // 0.3 a frame is three times the radius, so an eye that lagged by even one frame would
        // fail. The rest position is worked out again after each step because it moves with the
        // face.
        face->transform().translate({0.3f, 0, 0});
        step();
        const Vec3 rest = face->transform().transformPoint({-0.3f, 1.2f, 0.f});
        ASSERT_LE(glm::length(eyeWorld("eyeL") - rest), 0.1f + 1e-4f);
    }
}

TEST_F(MotionTest, FinishedBurstRemovesItselfAndItsParent) {
    Object* holder = Object::create("Holder");
    Object* burst = Object::create("Burst", holder);
    auto* ps = burst->addComponent<ParticleSystem>();
    ParticleSystem::Settings& s = ps->settings();
    s.duration = 0.2f;
    s.looping = false;
    // With no steady rate, the burst at time 0 is the only source of particles.
    s.rateOverTime = 0;
    s.bursts = {{0.f, 3, 3}};
    s.startLifetime = {0.5f, 0.5f};
    burst->addComponent<AutoDestroyParticleSystem>()->DestroyParent = true;
    ps->play();
    // 20 frames are 0.33 s, past the duration of 0.2 s but short of the 0.5 s lifetime. Removing
    // the object now would cut its particles off.
    step(20);  // no longer emitting, its particles still show
    EXPECT_FALSE(burst->isDestroying());
    step(60);
    // Looked up by name, because the pointers to the holder and the burst must not be used once
    // the objects are destroyed.
    EXPECT_EQ(Object::find("Holder"), nullptr);
}

TEST_F(MotionTest, SortingLayerAndTakeOutRight) {
    Object* cam = Object::create("Camera");
    cam->transform().setPosition({0, 0, -10});
    auto* camera = cam->addComponent<Camera>();
    camera->setOrthographicSize(5.f);
    Object* o = Object::create("Cloud");
    o->transform().setPosition({0, 2, 1});
    auto* r = o->addComponent<SpriteRenderer>();
    auto* layer = o->addComponent<SetSortingLayer>();
    layer->MySortingLayer = "Foreground";
    layer->MySortingOrderInLayer = 4;
    // During this frame the component hands its layer and order to the renderer on the same
    // object.
    step();
    EXPECT_EQ(r->sortingLayerName(), "Foreground");
    EXPECT_EQ(r->sortingOrder(), 4);
    // Takes effect at once, without a step: x moves to the right edge of the view, half its height
    // times the aspect ratio, and y stays.
    TakeOutGameObject::Right(*o);
    EXPECT_NEAR(at(*o).x, 5.f * camera->aspect(), 1e-4f);  // no sprite: width 0
    EXPECT_EQ(at(*o).y, 2.f);
}

}  // namespace
