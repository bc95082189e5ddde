#include "RenderTest.h"

#include <gtest/gtest.h>

namespace {
void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}
}  // namespace

using CameraTest = RenderTest;

TEST_F(CameraTest, ConvertsThroughAViewport) {
    engine().setScreenSize({200, 100});
    camera_->transform().setPosition({2, 1, -10});
    camera_->setOrthographicSize(5);
    camera_->setRect(Rect(0.5f, 0.f, 0.5f, 1.f));  // right half: 100 x 100 pixels, 10 px per unit
    struct Case {
        Vec3 world, screen;
    } cases[] = {
        {{2, 1, 0}, {150, 50, 10}},   // the camera's position is the viewport centre
        {{-3, -4, 0}, {100, 0, 10}},  // bottom-left corner of the viewport
        {{7, 6, 5}, {200, 100, 15}},  // top-right corner; z is the distance in front
        {{-8, 1, -10}, {50, 50, 0}},  // outside the viewport still maps linearly
    };
    for (const Case& c : cases) {
        expectNear(camera_->worldToScreen(c.world), c.screen);
        expectNear(camera_->screenToWorld(c.screen), c.world);
    }
    EXPECT_FLOAT_EQ(camera_->aspect(), 1.f);
    expectNear(camera_->worldToViewport({2, 1, 0}), {0.5f, 0.5f, 10});
    expectNear(camera_->viewportToWorld({0, 1, 10}), {-3, 6, 0});
}

TEST_F(CameraTest, RotationTurnsTheView) {
    engine().setScreenSize({100, 100});
    camera_->setOrthographicSize(5);
    camera_->transform().setEulerAngles({0, 0, 90});
    // The camera's up is world -x, so a point to the world's left shows above the centre.
    expectNear(camera_->worldToScreen({-1, 0, 0}), {50, 60, 10});
    expectNear(camera_->screenToWorld({50, 60, 10}), {-1, 0, 0});
}

TEST_F(CameraTest, MainIsTheTaggedEnabledCameraElseTheFirst) {
    Object* other = Object::create("Other");
    auto* second = other->addComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera_);
    camera_->setEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    other->setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    camera_->setEnabled(true);
    EXPECT_EQ(Camera::main(), camera_);
}

TEST_F(CameraTest, CamerasDrawByDepthAndClearTheirViewportOnly) {
    camera_->setRect(Rect(0, 0, 0.5f, 1));
    Object* o = Object::create("Second");
    auto* right = o->addComponent<Camera>();
    right->setRect(Rect(0.5f, 0, 0.5f, 1));
    right->setBackgroundColor(Color::rgba8(0, 255, 0));
    right->setDepth(5);
    auto shot = frame();
    EXPECT_EQ(shot->getPixel(10, 10), kBlue);
    EXPECT_EQ(shot->getPixel(50, 40), kGreen);
    ASSERT_EQ(Camera::allCameras().size(), 2u);
    EXPECT_EQ(Camera::allCameras().back(), right);
}
