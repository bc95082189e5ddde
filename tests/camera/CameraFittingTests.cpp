/*
 * Checks the components that fit an orthographic camera to the screen: the resulting size, the
 * viewport with its bars, and when a refit happens. The helpers create a camera with one fitter on
 * it; a test sets the screen size, steps a frame and reads the camera back. In the table most
 * sizes are the fitted height divided by 200, that is half the height at 100 pixels per unit, and
 * bars shrink the viewport. CameraRatio differs in keeping its cameras in static members, which
 * the fixture clears after each test.
 */
#include "camera/AdaptativeCameraLandscape.h"
#include "camera/AdaptativeCameraPortrait.h"
#include "camera/CameraRatio.h"
#include "camera/FixedCameraRatio.h"
#include "camera/PixelDensityCamera.h"
#include "camera/ScaleWidthCamera.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/TweenManager.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

template <class Fitter>
Fitter* makeFitted(const char* name = "Camera") {
    // The Camera goes on before the fitter, so the fitter finds one on its own object.
    Object* o = Object::create(name);
    o->transform().setPosition({0, 0, -10});
    o->addComponent<Camera>();
    return o->addComponent<Fitter>();
}

template <class Fitter>
Fitter* widthAt(int targetWidth) {
    Fitter* f = makeFitted<Fitter>();
    // Set before the first step, so the first fit already uses this width.
    f->targetWidth = targetWidth;
    return f;
}

class CameraFittingTest : public EngineTest {
protected:
    void onEngineCreated(Engine& e) override {
        // These tests read camera values and need no picture, so drawing on each frame is switched
        // off.
        e.addSystem(std::make_unique<RenderSystem>()).setDrawEveryFrame(false);
        e.addSystem(std::make_unique<TweenManager>());
    }
    void TearDown() override {
        // Static members outlive the engine and would hand the next test a camera from a destroyed
        // scene.
        CameraRatio::cam = nullptr;
        CameraRatio::backgroundCam = nullptr;
        EngineTest::TearDown();
    }
    // Dereferences without a check, so it is meant for objects that carry a Camera, as those from
    // makeFitted do.
    static Camera& cameraOf(const Component& c) { return *c.getComponent<Camera>(); }
};

void expectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.width, want.width, 1e-5f);
    EXPECT_NEAR(got.height, want.height, 1e-5f);
}

}  // namespace

TEST_F(CameraFittingTest, FittersMatchTheDesignTable) {
    using Make = std::function<Component*()>;
    const Make landscape = [] { return makeFitted<AdaptativeCameraLandscape>(); };
    const Make portrait = [] { return makeFitted<AdaptativeCameraPortrait>(); };
    // The expected 558 fits a whole-number division first: 1000 / 16 = 62, then 62 x 9 = 558.
    // Multiplying first would give 562.
    const Make landscapeAt = [] { return widthAt<AdaptativeCameraLandscape>(1000); };
    const Make fixedAt1000 = [] { return widthAt<FixedCameraRatio>(1000); };
    const Make fixed = [] { return makeFitted<FixedCameraRatio>(); };
    // 1800 x 1080 / 1920 = 1012.5, which lies exactly between two whole numbers and goes to the
    // even 1012.
    const Make scaleAt = [] { return widthAt<ScaleWidthCamera>(1800); };
    // Bars by example: 2400x1080 is wider than 2:1, so the landscape viewport keeps 0.9 of the
    // width, 2160 pixels, and leaves 0.05 on each side. On 1280x1024 it keeps 0.9375 of the
    // height, 960 pixels, which makes 4:3.
    struct Case {
        const char* what;
        Make make;
        Vec2i screen;
        int height;  // -1: not checked
        float size;
        Rect viewport;
    } cases[] = {
        {"landscape 16:9", landscape, {2560, 1440}, 1080, 5.4f, {0, 0, 1, 1}},
        {"landscape 20:9: side bars", landscape, {2400, 1080}, 1080, 5.4f, {0.05f, 0, 0.9f, 1}},
        {"landscape 5:4: bars top and bottom",
         landscape,
         {1280, 1024},
         1536,
         7.2f,
         {0, 0.03125f, 1, 0.9375f}},
        {"landscape width 1000 divides before scaling",
         landscapeAt,
         {2400, 1080},
         558,
         2.79f,
         {0.05f, 0, 0.9f, 1}},
        {"fixed width 1000 divides before scaling",
         fixedAt1000,
         {2048, 1080},
         558,
         2.79f,
         {0, 0, 1, 1}},
        {"fixed 20:9: side bars past 1.2", fixed, {2400, 1080}, 990, 4.95f, {0.02f, 0, 0.96f, 1}},
        {"fixed 5:4 shrinks the viewport by 0.75 - r",
         fixed,
         {1280, 1024},
         1328,
         6.64f,
         {0, 0.0234375f, 1, 0.953125f}},
        {"scale width: a half goes to the even neighbour",
         scaleAt,
         {1920, 1080},
         1012,
         5.06f,
         {0, 0, 1, 1}},
        {"portrait 9:16", portrait, {1080, 1920}, -1, 9.6f, {0, 0, 1, 1}},
        {"portrait 3:4 of the design: side bars",
         portrait,
         {1920, 1080},
         -1,
         9.6f,
         {0.2890625f, 0, 0.421875f, 1}},
        {"portrait 9:20: bars top and bottom",
         portrait,
         {1080, 2400},
         2400,
         10.8f,
         {0, 0.05f, 1, 0.9f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine().setScreenSize(c.screen);
        Component* fitter = c.make();
        step();
        const Camera& cam = cameraOf(*fitter);
        // Rows with -1 skip the check, and the cast with it.
        if (c.height >= 0) {
            EXPECT_EQ(static_cast<WidthFittedCamera*>(fitter)->height, c.height);
        }
        EXPECT_NEAR(cam.orthographicSize(), c.size, 1e-4f);
        expectRect(cam.rect(), c.viewport);
        // Removed, with a step to complete it, before the next row changes the screen size, so no
        // earlier fitter takes part in that case.
        Object::destroy(&fitter->object());
        step();
    }
}

TEST_F(CameraFittingTest, WatchingFittersRefitOnlyWhenTheScreenChanges) {
    engine().setScreenSize({2560, 1440});
    auto* fitter = makeFitted<AdaptativeCameraLandscape>();
    step();
    EXPECT_EQ(fitter->ScreenSizeX, 2560);
    EXPECT_EQ(fitter->ScreenSizeY, 1440);
    fitter->targetWidth = 1000;  // used at the next change only
    step();
    // Still the size for the default width: the screen has not changed, so the new targetWidth has
    // not been looked at.
    EXPECT_NEAR(cameraOf(*fitter).orthographicSize(), 5.4f, 1e-4f);
    engine().setScreenSize({2400, 1080});
    step();
    // Now both changes count: 1000 / 16 x 9 in whole numbers is 558, and 558 / 200 = 2.79.
    EXPECT_NEAR(cameraOf(*fitter).orthographicSize(), 2.79f, 1e-4f);
}

TEST_F(CameraFittingTest, ScaleWidthAndPixelDensityFollowTheScreenEveryFrame) {
    engine().setScreenSize({1920, 1080});
    auto* scale = makeFitted<ScaleWidthCamera>("Scaled");
    auto* density = makeFitted<PixelDensityCamera>("Dense");
    scale->targetWidth = 1800;
    step();
    EXPECT_NEAR(cameraOf(*density).orthographicSize(), 5.4f, 1e-4f);
    engine().setScreenSize({1024, 768});
    step();
    // 1800 artwork pixels across a 4:3 screen: 1350 high.
    EXPECT_EQ(scale->height, 1350);
    EXPECT_NEAR(cameraOf(*scale).orthographicSize(), 6.75f, 1e-4f);
    // The density camera follows the screen height alone: 768 / 200 = 3.84, as 1080 / 200 gave 5.4
    // before.
    EXPECT_NEAR(cameraOf(*density).orthographicSize(), 3.84f, 1e-4f);
}

TEST_F(CameraFittingTest, SetTargetWidthTweensInWholeSteps) {
    engine().setScreenSize({1920, 1080});
    auto* scale = makeFitted<ScaleWidthCamera>();
    scale->targetWidth = 1800;
    scale->setTargetWidth(1300, 0.5f);
    int last = 1800;
    for (int i = 0; i < 20; ++i) {
        step();
        // The width may stand still for a frame but must not grow on its way from 1800 down to
        // 1300.
        EXPECT_LE(scale->targetWidth, last);
        last = scale->targetWidth;
    }
    // As long as the whole tween, so it is finished here however much the 20 steps covered.
    advance(0.5f);
    EXPECT_EQ(scale->targetWidth, 1300);
    EXPECT_EQ(scale->height, 731);  // round(1300 / 1920 x 1080) = round(731.25)
}

TEST_F(CameraFittingTest, CameraRatioPaintsBarsOnlyWhenTheRatioDiffers) {
    engine().setScreenSize({1280, 720});
    auto* ratio = makeFitted<CameraRatio>();
    step();
    expectRect(cameraOf(*ratio).rect(), {0, 0, 1, 1});
    EXPECT_FALSE(CameraRatio::backgroundCam);
    EXPECT_EQ(Object::find("BackgroundCam"), nullptr);

    engine().setScreenSize({1024, 768});
    // Called by hand because the new screen size is applied through this static call.
    CameraRatio::SetCamera();
    step();
    // A 16:9 picture on a 1024 wide screen is 576 high. The remaining 192 pixels make two bars of
    // 96, and 96 / 768 = 0.125.
    expectRect(cameraOf(*ratio).rect(), {0, 0.125f, 1, 0.75f});
    EXPECT_EQ(CameraRatio::yOffset(), 96);
    EXPECT_EQ(CameraRatio::screenHeight(), 576);
    Camera* bg = CameraRatio::backgroundCam.get();
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->object().name(), "BackgroundCam");
    // With an empty mask this camera draws no objects. It comes first in the camera list, so the
    // main picture goes over it and the bars remain.
    EXPECT_EQ(bg->cullingMask(), 0u);
    EXPECT_EQ(Camera::allCameras().front(), bg);

    engine().setScreenSize({1280, 720});
    CameraRatio::SetCamera();
    step();
    // Back at the design ratio the extra camera and its object are both removed.
    EXPECT_FALSE(CameraRatio::backgroundCam);
    EXPECT_EQ(Object::find("BackgroundCam"), nullptr);
}

TEST_F(CameraFittingTest, CameraRatioWithoutAnyCameraLogsAndFitsNothing) {
    std::vector<std::string> errors;
    Log::setSink([&](LogLevel level, const std::string& line) {
        // Other log levels are dropped, so the comparison below demands exactly one error and no
        // further ones.
        if (level == LogLevel::Error) errors.push_back(line);
    });
    // The object has no Camera, and the fixture creates none elsewhere, so there is nothing to
    // fall back on.
    Object::create("Lonely")->addComponent<CameraRatio>();
    step();
    Log::setSink({});
    EXPECT_EQ(errors, std::vector<std::string>{"No camera available"});
    EXPECT_FALSE(CameraRatio::cam);
    EXPECT_EQ(Object::find("BackgroundCam"), nullptr);
}
