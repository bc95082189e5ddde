// The two full-screen fades: timing at one overlay pass per frame, refusal to restart, the
// scene-change mode's hold at full cover and its hand-over to the next scene.
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Texture.h"
#include "scenes/FadeLocalTransition.h"
#include "scenes/FadeTransition.h"
#include "support/GameTest.h"

namespace {
class FadeTest : public GameTest {
protected:
    template <class F>
    F* makeFade(const char* name) {
        F* f = Object::create(name)->addComponent<F>();
        step();  // its first frame deactivates it
        return f;
    }
    /// Frames until `done` holds, at most `limit`.
    template <class P>
    int framesUntil(P done, int limit = 600) {
        int frames = 0;
        while (!done() && frames < limit) {
            step();
            ++frames;
        }
        return frames;
    }
};

// 60 frames a second: 1.24 s is 74.4 frames, 1.25 s is 75; a pass is counted in the frame after.
constexpr int kCoverFrames = 75;
constexpr int kUncoverFrames = 76;
}  // namespace

TEST_F(FadeTest, ALocalFadeCoversHoldsUntilToldThenUncoversAndCanRunAgain) {
    auto* fade = makeFade<FadeTransition>("Fade");
    fade->isLocal = true;
    EXPECT_FALSE(fade->object().activeSelf());
    int outs = 0, completes = 0;
    fade->onFadeOut([&] { ++outs; });
    fade->onFadeComplete([&] { ++completes; });
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(fade->BeginFade());
        EXPECT_FALSE(fade->BeginFade());
        EXPECT_NEAR(framesUntil([&] { return outs == round; }), kCoverFrames, 1);
        step(120);
        EXPECT_EQ(outs, round);  // held at full cover, called once
        EXPECT_EQ(fade->alpha, 1.f);
        fade->forceFadeIn();
        EXPECT_NEAR(framesUntil([&] { return completes == round; }), kUncoverFrames, 1);
        EXPECT_FALSE(fade->object().activeSelf());
        EXPECT_FALSE(fade->isActive);
    }
}

TEST_F(FadeTest, ForceFadeInWhileCoveringTurnsBackWithoutTheFadeOutCallback) {
    auto* local = makeFade<FadeLocalTransition>("Local");
    auto* change = makeFade<FadeTransition>("Change");
    change->isLocal = true;
    int outs = 0, completes = 0;
    for (FadeOverlay* f : {static_cast<FadeOverlay*>(local), static_cast<FadeOverlay*>(change)}) {
        f->onFadeOut([&] { ++outs; });
        f->onFadeComplete([&] { ++completes; });
    }
    local->BeginFade();
    change->BeginFade();
    step(30);
    local->forceFadeIn();
    change->forceFadeIn();
    step(60);
    EXPECT_EQ(outs, 0);
    EXPECT_EQ(completes, 2);
}

TEST_F(FadeTest, ALocalDipUncoversByItselfAndCanBeStartedAgain) {
    auto* fade = makeFade<FadeLocalTransition>("Dip");
    EXPECT_TRUE(fade->isComplete());
    int outs = 0, completes = 0;
    fade->onFadeOut([&] { ++outs; });
    fade->onFadeComplete([&] { ++completes; });
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(fade->BeginFade());
        EXPECT_FALSE(fade->isComplete());
        EXPECT_FALSE(fade->BeginFade());
        // From 0.1: 1.125 s to cover, then 1.25 s back.
        EXPECT_NEAR(framesUntil([&] { return outs == round; }), 68, 1);
        EXPECT_FALSE(fade->BeginFade());
        EXPECT_NEAR(framesUntil([&] { return completes == round; }), kUncoverFrames, 1);
        EXPECT_TRUE(fade->isComplete());
        EXPECT_FALSE(fade->object().activeSelf());
    }
}

TEST_F(FadeTest, ASceneChangeFadeHoldsUntilTheNextSceneHasLoadedThenUncoversAndGoes) {
    int built = 0;
    engine().scenes().registerScene(5, "Next", [&](Scene&) { ++built; });
    auto* fade = makeFade<FadeTransition>("Fade");
    Ref<Object> object(&fade->object());
    int outs = 0;
    fade->onFadeOut([&] { ++outs; });
    ASSERT_TRUE(fade->BeginFade());
    fade->forceFadeIn();  // ignored in this mode
    EXPECT_NEAR(framesUntil([&] { return outs == 1; }), kCoverFrames, 1);
    EXPECT_EQ(fade->object().scene(), &engine().persistentScene());
    // The next scene takes its time: the cover holds, the callback is not called again.
    step(180);
    EXPECT_EQ(outs, 1);
    EXPECT_EQ(fade->alpha, 1.f);
    EXPECT_FALSE(fade->BeginFade());

    engine().scenes().loadScene("Next");
    step();
    ASSERT_EQ(built, 1);
    ASSERT_TRUE(object) << "the fade survives the scene change";
    EXPECT_NEAR(framesUntil([&] { return !object; }), kUncoverFrames + 1, 1);
    EXPECT_EQ(outs, 1);
}

TEST_F(FadeTest, TheOverlayIsDrawnOverTheWholeScreenAtItsAlpha) {
    auto* fade = makeFade<FadeTransition>("Fade");
    fade->isLocal = true;
    fade->fadeOutTexture = Texture::create(1, 1);
    fade->fadeOutTexture->setPixel(0, 0, Color32(0, 0, 0, 255));
    fade->BeginFade();
    step(kCoverFrames + 2);
    auto shot = ScreenCapture::request(Rect(0, 0, 1280, 720));
    step();
    ASSERT_TRUE(shot->done);
    for (Vec2i p : {Vec2i(1, 1), Vec2i(640, 360), Vec2i(1278, 718)})
        EXPECT_EQ(shot->texture->getPixel(p.x, p.y), Color32(0, 0, 0, 255));
}
