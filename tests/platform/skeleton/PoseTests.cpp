#include "platform/skeleton/Animation.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {
const std::string kSample = std::string(BC_TEST_DATA) + "/skeleton/sample.json";

void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST(SkeletonPose, WorldTransformsComposeParentFirst) {
    // The root is turned a quarter and stretched along its own x: a child on that axis moves
    // twice as far; a grandchild on the child's turned axis is not stretched.
    auto data = SkeletonData::parse(R"({"bones": [
        {"name": "root", "x": 2, "rotation": 90, "scaleX": 2},
        {"name": "child", "parent": "root", "x": 1, "rotation": 90},
        {"name": "tip", "parent": "child", "x": 1}]})",
                                    "chain");
    Skeleton skeleton(data);
    expectNear(skeleton.bone(1).worldPosition(), {2, 2});
    EXPECT_NEAR(std::remainder(skeleton.bone(1).worldRotation() - 180, 360.f), 0, 1e-3f);
    expectNear(skeleton.bone(2).worldPosition(), {1, 2});

    // Changing a parent moves its descendants at the next update, not before.
    skeleton.bone(0).x = 5;
    expectNear(skeleton.bone(2).worldPosition(), {1, 2});
    skeleton.updateWorldTransform();
    expectNear(skeleton.bone(2).worldPosition(), {4, 2});

    // worldToLocal inverts localToWorld, and setWorldPosition lands where asked.
    Bone& tip = skeleton.bone(2);
    expectNear(tip.worldToLocal(tip.localToWorld({0.3f, -0.7f})), {0.3f, -0.7f});
    tip.setWorldPosition({0, 0});
    skeleton.updateWorldTransform();
    expectNear(tip.worldPosition(), {0, 0});
}

TEST(SkeletonPose, KeyframedRotationInterpolatesAtHalfTime) {
    auto data = SkeletonData::loadFile(kSample);
    Skeleton skeleton(data);
    data->findAnimation("wave")->apply(skeleton, 0.5f, false);
    skeleton.updateWorldTransform();
    Bone* arm = skeleton.findBone("arm");
    EXPECT_FLOAT_EQ(arm->rotation, 10 + 45);  // setup 10, keys 0 -> 90 over 1 s
    EXPECT_NEAR(arm->worldRotation(), 55, 1e-3f);
    expectNear(arm->worldPosition(), {0.5f, 2});  // unkeyed properties keep the setup pose
}

TEST(SkeletonPose, SteppedKeyHoldsUntilTheNextKey) {
    auto data = SkeletonData::loadFile(kSample);
    const Animation* hop = data->findAnimation("hop");
    Skeleton skeleton(data);
    Bone* body = skeleton.findBone("body");
    struct Case {
        float time, y, scaleX;
    };
    for (Case c : {Case{0, 1, 1}, Case{0.2f, 1, 1.1f}, Case{0.399f, 1, 1.1995f},
                   Case{0.4f, 1.5f, 1.2f}, Case{0.7f, 1.5f, 1.2f}}) {
        hop->apply(skeleton, c.time, false);
        EXPECT_FLOAT_EQ(body->y, c.y) << "t=" << c.time;               // stepped
        EXPECT_NEAR(body->scaleX, c.scaleX, 1e-4f) << "t=" << c.time;  // linear
    }
}

TEST(SkeletonPose, LocalTimeLoopsOrClamps) {
    Animation a("a", 1.f, {});
    Animation still("still", 0.f, {});
    struct Case {
        const Animation* animation;
        float trackTime;
        bool loop;
        float expected;
    };
    for (Case c :
         {Case{&a, 0.25f, false, 0.25f}, Case{&a, 1.5f, false, 1.f}, Case{&a, 1.25f, true, 0.25f},
          Case{&a, 3.f, true, 0.f}, Case{&a, -1.f, true, 0.f}, Case{&still, 2.f, true, 0.f},
          Case{&still, 2.f, false, 0.f}}) {
        EXPECT_NEAR(c.animation->localTime(c.trackTime, c.loop), c.expected, 1e-5f)
            << c.animation->name() << " t=" << c.trackTime << " loop=" << c.loop;
    }
}

TEST(SkeletonPose, AttachmentCornersFollowTheBone) {
    auto data = SkeletonData::loadFile(kSample);
    Skeleton skeleton(data);
    std::array<Vec2, 4> q{};
    ASSERT_TRUE(skeleton.attachmentCorners(data->slots()[0], q));
    expectNear(q[0], {-0.5f, 1});  // pivot at the bottom centre, on the body bone at (0, 1)
    expectNear(q[2], {0.5f, 3});

    skeleton.findBone("arm")->rotation = 90;
    skeleton.updateWorldTransform();
    ASSERT_TRUE(skeleton.attachmentCorners(data->slots()[1], q));
    expectNear(q[0], {0.625f, 2});  // the arm points up from its bone at (0.5, 2)
    expectNear(q[2], {0.375f, 3});
}
}  // namespace
