/*
 * Drives SkeletonAnimation components frame by frame and checks when their animations start,
 * complete and wake waiting sequences, and how constraints take part in posing. A test builds a
 * skeleton, moves the engine on with step or advance, and then reads the animation state, the
 * bones or a helper component. Waiter notes the frame and time at which a coroutine resumes, while
 * BendArm notes the arm rotation it is handed before changing it. Starting the default animation
 * and posing both happen inside a frame, so checks on them come after a step.
 */
#include "support/EngineTest.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/SkeletonConstraint.h"

#include <string>
#include <vector>

namespace {
const std::string kSample = std::string(BC_TEST_DATA) + "/skeleton/sample.json";

struct Waiter : Component {
    // Must be set before playOnce is started, because the sequence dereferences it before its
    // first suspension.
    Ref<SkeletonAnimation> skeleton;
    std::vector<std::uint64_t> resumedFrames;
    // Stays at -1 until a wait has ended, a value no game time would give.
    double resumedAt = -1;
    // Both records are written after the co_await, so an entry that never completes leaves them
    // untouched. The name is passed by value, which gives the coroutine frame its own copy instead
    // of a reference to the caller's temporary.
    Sequence playOnce(std::string name, bool loop) {
        auto entry = skeleton->setAnimation(0, name, loop);
        co_await entry->waitForComplete();
        resumedFrames.push_back(Time::frameCount());
        resumedAt = Time::time();
    }
};

// Records what it sees of the posed arm, then bends it further.
struct BendArm : SkeletonConstraint {
    std::vector<float> seenRotations;
    // The bend is added to the current rotation, not assigned. If the pose were not rebuilt each
    // frame, the next recorded value would still contain the 90 degrees from the last one.
    void apply(Skeleton& skeleton) override {
        Bone* arm = skeleton.findBone("arm");
        seenRotations.push_back(arm->rotation);
        arm->rotation += 90;
    }
};

class SkeletonAnimationTest : public EngineTest {
protected:
    SkeletonAnimation* makeSkeleton(std::string defaultAnimation = {}, bool loop = false) {
        return Object::create("princess")
            ->addComponent<SkeletonAnimation>(kSample, defaultAnimation, loop);
    }
};

TEST_F(SkeletonAnimationTest, AwaitedEntryWakesTheSequenceInTheFrameItCompletes) {
    SkeletonAnimation* skeleton = makeSkeleton();
    auto* waiter = skeleton->object().addComponent<Waiter>();
    waiter->skeleton = skeleton;
    std::uint64_t completedFrame = 0;
    waiter->startSequence("laugh", waiter->playOnce("hop", false));  // 0.8 s
    // startSequence has already run the coroutine up to its co_await, so track 0 holds the entry
    // by now and current(0) can be used.
    skeleton->state().current(0)->onComplete = [&] { completedFrame = Time::frameCount(); };

    // 0.75 s stops short of the 0.8 s animation; the next 0.1 s takes the total to 0.85 s, past
    // its end.
    advance(0.75f);
    EXPECT_TRUE(waiter->resumedFrames.empty());
    advance(0.1f);
    ASSERT_EQ(waiter->resumedFrames.size(), 1u);
    // A wake-up put off to the following frame would give a count one higher than the callback
    // saw.
    EXPECT_EQ(waiter->resumedFrames[0], completedFrame);
    EXPECT_GE(waiter->resumedAt, 0.8 - 1e-4);  // the first frame at or past the duration
    EXPECT_LT(waiter->resumedAt, 0.8 + kFrame);

    advance(2.f);
    EXPECT_EQ(waiter->resumedFrames.size(), 1u);
    EXPECT_FALSE(waiter->isSequenceRunning("laugh"));

    // An entry that already completed (or an empty one) does not suspend at all.
    waiter->startSequence("again", waiter->playOnce("missing", false));
    // No step lies between the start and this check, so the second record must have been made
    // inside startSequence itself.
    EXPECT_EQ(waiter->resumedFrames.size(), 2u);
}

TEST_F(SkeletonAnimationTest, AwaitedLoopingEntryNeverWakes) {
    SkeletonAnimation* skeleton = makeSkeleton();
    auto* waiter = skeleton->object().addComponent<Waiter>();
    waiter->skeleton = skeleton;
    waiter->startSequence("wait", waiter->playOnce("wave", true));
    // The sample's wave lasts one second, so this spans about three passes, none of which counts
    // as completion for the waiter.
    advance(3.f);
    EXPECT_TRUE(waiter->resumedFrames.empty());
    EXPECT_TRUE(waiter->isSequenceRunning("wait"));
    waiter->stopSequence("wait");  // the way out: stop (or deactivate) the waiter
    EXPECT_FALSE(waiter->isSequenceRunning("wait"));
}

TEST_F(SkeletonAnimationTest, DefaultAnimationStartsOnTrackZeroAndCopiesStartAfresh) {
    SkeletonAnimation* skeleton = makeSkeleton("wave", true);
    EXPECT_EQ(skeleton->state().currentName(0), "");  // applied at start, before the first update
    step();
    EXPECT_EQ(skeleton->state().currentName(0), "wave");
    EXPECT_TRUE(skeleton->state().current(0)->loop());
    advance(0.5f);

    Object* copy = Object::instantiate(skeleton->object());
    auto* copied = copy->getComponent<SkeletonAnimation>();
    EXPECT_EQ(&copied->skeleton().data(), &skeleton->skeleton().data());  // shared data
    step();
    EXPECT_EQ(copied->state().currentName(0), "wave");
    // The original has played for more than half a second by now. A copy that inherited its track
    // time would be far from the single frame expected here.
    EXPECT_NEAR(copied->state().current(0)->trackTime(), kFrame, 1e-5f);

    // Something set on track 0 before the first frame wins over the default.
    SkeletonAnimation* other = makeSkeleton("wave", true);
    other->setAnimation(0, "hop", false);
    step();
    EXPECT_EQ(other->state().currentName(0), "hop");
}

TEST_F(SkeletonAnimationTest, ConfiguredAfterAddingAndBrokenFilesAreLogged) {
    std::vector<std::string> logged;
    Log::setSink([&](LogLevel level, const std::string& line) {
        if (level >= LogLevel::Warning) logged.push_back(line);
    });
    auto* late = Object::create("late")->addComponent<SkeletonAnimation>();
    // The component is added without a file. Both setters run before the first step, which is when
    // the default animation is applied.
    late->setDataFile(kSample);
    late->setDefaultAnimation("hop");
    step();
    EXPECT_EQ(late->state().currentName(0), "hop");

    auto* broken =
        Object::create("broken")->addComponent<SkeletonAnimation>("/no/such.json", "hop", true);
    step();
    EXPECT_EQ(broken->state().currentName(0), "");
    // A failed load does not throw out of addComponent or step; the component stays, with an empty
    // skeleton.
    EXPECT_EQ(broken->skeleton().boneCount(), 0u);
    // Cleared before the ASSERT, which can leave the function early, so that the sink does not
    // outlive the vector it captures by reference.
    Log::setSink({});
    ASSERT_GE(logged.size(), 2u);
    EXPECT_NE(logged[0].find("/no/such.json"), std::string::npos);  // the load failure
    EXPECT_NE(logged[1].find("hop"), std::string::npos);            // then the unknown name
}

TEST_F(SkeletonAnimationTest, ConstraintRunsAfterPosingUntilDisabled) {
    SkeletonAnimation* skeleton = makeSkeleton("wave", true);
    // On a child object: it finds the skeleton on its parent.
    Object* eyes = Object::create("eyes", &skeleton->object());
    auto* bend = eyes->addComponent<BendArm>();
    EXPECT_EQ(bend->skeleton(), skeleton);

    step();
    ASSERT_EQ(bend->seenRotations.size(), 1u);
    // It saw the animated pose (setup 10 + 90 deg/s for one frame), not its own last result.
    EXPECT_NEAR(bend->seenRotations[0], 10 + 90 * kFrame, 1e-3f);
    Bone* arm = skeleton->skeleton().findBone("arm");
    EXPECT_NEAR(arm->worldRotation(), 10 + 90 * kFrame + 90, 1e-3f);  // world follows the change

    step();
    // At 60 frames a second the constraint sees 11.5 degrees and then 13. Had the first frame's
    // bend survived into the second, it would see 103.
    EXPECT_NEAR(bend->seenRotations[1], 10 + 90 * 2 * kFrame, 1e-3f);

    // Disabling unhooks the constraint while the animation plays on: the third frame gives 10 +
    // 4.5 = 14.5 degrees with no bend added.
    bend->setEnabled(false);
    EXPECT_EQ(bend->skeleton(), nullptr);
    step();
    EXPECT_EQ(bend->seenRotations.size(), 2u);
    EXPECT_NEAR(arm->worldRotation(), 10 + 90 * 3 * kFrame, 1e-3f);

    // Enabling it again is enough to hook it back to the parent's skeleton.
    bend->setEnabled(true);
    step();
    EXPECT_EQ(bend->seenRotations.size(), 3u);
}
TEST_F(SkeletonAnimationTest, CopiedConstraintDrivesTheCopiedSkeleton) {
    SkeletonAnimation* skeleton = makeSkeleton("wave", true);
    auto* bend = Object::create("eyes", &skeleton->object())->addComponent<BendArm>();
    // Instantiating the parent copies the child with its constraint, and that copy has to bind to
    // the new parent, not to the original.
    Object* copy = Object::instantiate(skeleton->object());
    auto* copiedSkeleton = copy->getComponent<SkeletonAnimation>();
    auto* copiedBend = copy->child(0)->getComponent<BendArm>();
    EXPECT_EQ(copiedBend->skeleton(), copiedSkeleton);
    step();
    EXPECT_EQ(bend->seenRotations.size(), 1u);  // each skeleton runs its own constraint once
    EXPECT_EQ(copiedBend->seenRotations.size(), 1u);
    // Exactly one bend of 90 is included; a constraint run by both skeletons would show 180.
    EXPECT_NEAR(copiedSkeleton->skeleton().findBone("arm")->rotation, 10 + 90 * kFrame + 90, 1e-3f);
}
}  // namespace
