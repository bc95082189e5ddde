/*
 * Feeds raw finger and mouse events to the input state and checks what a frame sees of them.
 * Events belong to the frame opened by the last beginFrame. When press and release fall into the
 * same frame, the release is shown one frame later, so a reader that looks once per frame sees
 * both.
 */
#include "platform/input/Input.h"

#include <gtest/gtest.h>

TEST(InputTest, FingerIdsFollowDownOrderAndReuseLowestFree) {
    Input in;
    in.beginFrame();
    in.fingerDown(9001, {10, 10});
    in.fingerDown(42, {20, 20});
    ASSERT_EQ(in.frameTouches().size(), 2u);
    EXPECT_EQ(in.frameTouches()[0].fingerId, 0);
    EXPECT_EQ(in.frameTouches()[1].fingerId, 1);
    in.beginFrame();
    in.fingerUp(9001, {10, 10});
    EXPECT_EQ(in.frameTouches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(in.frameTouches()[1].phase, TouchPhase::Stationary);
    in.beginFrame();
    // The ended touch left the list when this frame began, so finger 42 is now first and the new
    // one second.
    in.fingerDown(7, {30, 30});
    ASSERT_EQ(in.frameTouches().size(), 2u);
    EXPECT_EQ(in.frameTouches()[1].fingerId, 0);  // id 0 was free again
}

TEST(InputTest, TapWithinOneFrameIsBeganThenEnded) {
    Input in;
    in.beginFrame();
    in.fingerDown(1, {5, 5});
    in.fingerMove(1, {6, 5});
    in.fingerUp(1, {7, 5});
    ASSERT_EQ(in.frameTouches().size(), 1u);
    EXPECT_EQ(in.frameTouches()[0].phase, TouchPhase::Began);
    in.beginFrame();
    ASSERT_EQ(in.frameTouches().size(), 1u);
    EXPECT_EQ(in.frameTouches()[0].phase, TouchPhase::Ended);
    // The delayed end keeps the position of the release, not the one where the touch began.
    EXPECT_EQ(in.frameTouches()[0].position, glm::vec2(7, 5));
    in.beginFrame();
    EXPECT_TRUE(in.frameTouches().empty());
}

TEST(InputTest, MovesReportDeltaAndCancelIsItsOwnPhase) {
    Input in;
    in.beginFrame();
    in.fingerDown(1, {0, 0});
    in.beginFrame();
    in.fingerMove(1, {3, 4});
    EXPECT_EQ(in.frameTouches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(in.frameTouches()[0].deltaPosition, glm::vec2(3, 4));
    in.beginFrame();
    in.fingerCancel(1);
    EXPECT_EQ(in.frameTouches()[0].phase, TouchPhase::Canceled);
}

TEST(InputTest, MouseClickWithinOneFrameIsDownThenUp) {
    Input in;
    in.beginFrame();
    in.mouseButton(0, true);
    in.mouseButton(0, false);
    EXPECT_TRUE(in.mouseDown(0));
    // Reads as held although the button is already up, to agree with the press reported in this
    // frame.
    EXPECT_TRUE(in.mouseHeld(0));
    EXPECT_FALSE(in.mouseUp(0));
    in.beginFrame();
    EXPECT_FALSE(in.mouseDown(0));
    EXPECT_TRUE(in.mouseUp(0));
    EXPECT_FALSE(in.mouseHeld(0));
}
