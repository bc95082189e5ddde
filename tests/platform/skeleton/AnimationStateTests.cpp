/*
 * Drives the animation state by hand, with update() moving time on and apply() writing the pose
 * into a skeleton. The tests follow which entry is current on a track, when an entry completes,
 * and what happens when one is replaced, looped or layered under another track. Most use a sample
 * skeleton file, and the fixture collects log lines so that ignored requests can be counted.
 */
#include "platform/core/Log.h"
#include "platform/skeleton/Animation.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
const std::string kSample = std::string(BC_TEST_DATA) + "/skeleton/sample.json";

class AnimationStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this fixture, so TearDown() must remove it before the list of lines is
        // destroyed.
        Log::setSink([this](LogLevel, const std::string& line) { logged.push_back(line); });
    }
    void TearDown() override { Log::setSink({}); }

    // Declared before the state and the skeleton because both are initialised from it, and members
    // are built in this order.
    std::shared_ptr<const SkeletonData> data = SkeletonData::loadFile(kSample);
    AnimationState state{data};
    Skeleton skeleton{data};
    std::vector<std::string> logged;

    void run(float seconds, float dt = 0.1f) {
        // The small margin absorbs rounding in the repeated additions, so 0.5 s in steps of 0.1
        // gives five updates and not a sixth.
        for (float t = 0; t < seconds - 1e-4f; t += dt) state.update(dt);
    }
};

TEST_F(AnimationStateTest, CurrentNameFollowsSetAnimation) {
    EXPECT_EQ(state.currentName(0), "");
    EXPECT_EQ(state.current(0), nullptr);
    state.setAnimation(0, "wave", true);
    EXPECT_EQ(state.currentName(0), "wave");
    auto hop = state.setAnimation(0, "hop", false);
    EXPECT_EQ(state.currentName(0), "hop");
    EXPECT_EQ(state.current(0), hop);
    EXPECT_EQ(state.currentName(1), "");  // tracks are independent
    state.setAnimation(2, "wave", true);
    EXPECT_EQ(state.currentName(2), "wave");
    EXPECT_EQ(state.currentName(1), "");
    state.clearTrack(0);
    EXPECT_EQ(state.currentName(0), "");
    EXPECT_FLOAT_EQ(state.findAnimation("hop")->duration(), 0.8f);
}

TEST_F(AnimationStateTest, UnknownNameIsLoggedAndIgnored) {
    state.setAnimation(0, "wave", true);
    auto entry = state.setAnimation(0, "wavee", false);
    // A refused request still returns an entry, so callers can use the result without a null
    // check.
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isEmpty());
    EXPECT_TRUE(entry->isComplete());  // awaiting it never hangs
    EXPECT_EQ(entry->animationName(), "");
    EXPECT_EQ(state.currentName(0), "wave");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("wavee"), std::string::npos);
    EXPECT_NE(logged[0].find("sample.json"), std::string::npos);

    EXPECT_TRUE(state.setAnimation(-1, "wave", true)->isEmpty());
    // The negative track is refused in the same way and adds one more log line.
    EXPECT_EQ(logged.size(), 2u);
}

TEST_F(AnimationStateTest, NonLoopingEntryCompletesOnceAndHoldsItsLastPose) {
    auto entry = state.setAnimation(0, "wave", false);  // 1 s
    int completions = 0;
    entry->onComplete = [&] { ++completions; };
    state.update(0.75f);
    EXPECT_FALSE(entry->isComplete());
    EXPECT_EQ(completions, 0);
    // 0.75 and 0.25 are exact in binary, so the time lands on the 1 s end without rounding.
    state.update(0.25f);
    EXPECT_TRUE(entry->isComplete());
    EXPECT_EQ(completions, 1);
    run(3.f);
    // Three more seconds past the end must not report completion again.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(state.currentName(0), "wave");  // stays current
    state.apply(skeleton);
    // The key's 90 is added to the bone's setup angle of 10.
    EXPECT_FLOAT_EQ(skeleton.findBone("arm")->rotation, 100);  // the last key, held
}

TEST_F(AnimationStateTest, LoopingEntryNeverCompletes) {
    auto entry = state.setAnimation(0, "wave", true);
    int completions = 0;
    entry->onComplete = [&] { ++completions; };
    run(5.25f, 0.25f);
    EXPECT_FALSE(entry->isComplete());
    EXPECT_EQ(completions, 0);
    // 21 steps of 0.25 make 5.25 s, which is five full loops of 1 s and 0.25 s into the sixth.
    EXPECT_NEAR(entry->trackTime(), 0.25f, 1e-4f);  // wrapped into the animation
    state.apply(skeleton);
    // A quarter of the way from 0 to 90 is 22.5, on top of the setup angle of 10.
    EXPECT_NEAR(skeleton.findBone("arm")->rotation, 10 + 22.5f, 1e-3f);
}

TEST_F(AnimationStateTest, ReplacedEntryDoesNotComplete) {
    auto first = state.setAnimation(0, "hop", false);
    int completions = 0;
    first->onComplete = [&] { ++completions; };
    // Stops at 0.5 s of the 0.8 s animation, so the first entry is replaced before its end.
    run(0.5f);
    state.setAnimation(0, "hop", false);  // the same name restarts as a new entry
    run(2.f);
    // The new entry runs well past its own end, yet neither that nor the replacement counts as
    // completion of the first.
    EXPECT_FALSE(first->isComplete());
    EXPECT_EQ(completions, 0);
}

TEST_F(AnimationStateTest, CompleteCallbackMaySetTheNextAnimation) {
    auto entry = state.setAnimation(0, "hop", false);
    // The track changes while update() is still running, so the update must cope with its current
    // entry being replaced from inside the callback.
    entry->onComplete = [&] { state.setAnimation(0, "wave", true); };
    state.update(0.8f);
    EXPECT_EQ(state.currentName(0), "wave");
    EXPECT_FLOAT_EQ(state.current(0)->trackTime(), 0);  // starts in the next update
    state.update(0.5f);
    EXPECT_NEAR(state.current(0)->trackTime(), 0.5f, 1e-4f);
}

TEST_F(AnimationStateTest, HigherTrackOverridesTheBonesItKeys) {
    auto layered = SkeletonData::parse(R"({"bones": [{"name": "a"}, {"name": "b"}],
        "animations": {
          "both": {"bones": {"a": {"rotate": [{"time": 0, "value": 10}]},
                             "b": {"rotate": [{"time": 0, "value": 20}]}}},
          "onlyB": {"bones": {"b": {"rotate": [{"time": 0, "value": 99}]}}}}})",
                                       "layered");
    AnimationState layers(layered);
    Skeleton pose(layered);
    layers.setAnimation(0, "both", true);
    layers.setAnimation(1, "onlyB", true);
    // No update is needed: the keys sit at time 0, where both entries start.
    layers.apply(pose);
    EXPECT_FLOAT_EQ(pose.bone(0).rotation, 10);
    // Track 1 replaces the 20 from track 0; adding the two would give 119. Bone "a" has no key on
    // track 1 and so keeps its 10.
    EXPECT_FLOAT_EQ(pose.bone(1).rotation, 99);
}
}  // namespace
