// The window backend under SDL's dummy video driver, fed synthetic events.
#include "platform/backend/DesktopBackend.h"
#include "platform/render/RenderSystem.h"
#include "support/EngineTest.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {
// Records each pause call in order, so a repeated call shows up as an extra entry and not just as
// the same final state.
struct PauseProbe : EngineSystem {
    std::vector<bool> calls;
    void onPause(bool paused) override { calls.push_back(paused); }
};

class DesktopBackendTest : public EngineTest {
protected:
    void onEngineCreated(Engine& e) override {
        // Has to come before the video subsystem starts, since SDL chooses its driver then; the
        // dummy one needs no display.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        // The engine takes ownership of both systems; the fixture keeps plain pointers that are
        // valid only while the engine lives.
        render_ = &e.addSystem(std::make_unique<RenderSystem>());
        probe_ = &e.addSystem(std::make_unique<PauseProbe>());
        backend_ = std::make_unique<DesktopBackend>(e, *render_, Vec2i(320, 200), false);
    }
    void TearDown() override {
        // The backend was given references to the engine and the render system, so it goes first.
        // SDL is shut down last, after everything that may still use it.
        backend_.reset();
        EngineTest::TearDown();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    Input& input() { return engine().input(); }

    RenderSystem* render_ = nullptr;
    PauseProbe* probe_ = nullptr;
    std::unique_ptr<DesktopBackend> backend_;
};
}  // namespace

TEST_F(DesktopBackendTest, OpensAWindowThatDrawsEveryFrame) {
    EXPECT_EQ(engine().screenSize(), Vec2i(320, 200));
    EXPECT_TRUE(render_->drawEveryFrame());
    EXPECT_TRUE(input().desktopDevelopment());
    step(2);
    // Two steps, two drawn frames, though nothing in the scene has changed.
    EXPECT_EQ(render_->stats().framesDrawn, 2u);
}

TEST_F(DesktopBackendTest, MouseAndFingersArriveOnceInBottomLeftPixels) {
    SDL_Event e{};
    input().beginFrame();
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.which = SDL_TOUCH_MOUSEID;  // made up by SDL from a finger: dropped
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 5;
    e.button.y = 5;
    backend_->handle(e, input());
    EXPECT_FALSE(input().mouseDown(0));
    e.button.which = 0;
    e.button.y = 50;
    backend_->handle(e, input());
    EXPECT_TRUE(input().mouseDown(0));
    // SDL counts y down from the top and the engine up from the bottom: 200 - 50 = 150.
    EXPECT_EQ(input().mouse(), Vec2(5, 150));

    // SDL_Event is a union, so it is cleared to keep the mouse fields from being read as finger
    // fields.
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 987654321;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.75f;
    backend_->handle(e, input());
    ASSERT_EQ(input().frameTouches().size(), 1u);
    // SDL's finger ids can be any large number; the input sees a small index, 0 for the first
    // finger down.
    EXPECT_EQ(input().frameTouches()[0].fingerId, 0);
    // SDL gives finger positions as fractions of the window: 0.25 * 320 = 80, and (1 - 0.75) * 200
    // = 50 once y is flipped.
    EXPECT_EQ(input().frameTouches()[0].position, Vec2(80, 50));
}

TEST_F(DesktopBackendTest, BackgroundPausesAndQuitEndsTheLoop) {
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    // The return value tells the loop whether to go on: true even when going to the background,
    // false only for the quit event below.
    EXPECT_TRUE(backend_->handle(e, input()));
    e.type = SDL_APP_DIDENTERFOREGROUND;
    backend_->handle(e, input());
    EXPECT_EQ(probe_->calls, (std::vector<bool>{true, false}));
    e.type = SDL_QUIT;
    EXPECT_FALSE(backend_->handle(e, input()));
}

TEST_F(DesktopBackendTest, MinimisingAndFocusLossPauseOnceUntilBothEnd) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // The two reasons to pause overlap: focus is lost, the window is minimised, focus returns, and
    // the window is restored last. The four events must give one pause and one resume, not two of
    // each.
    for (Uint8 w : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED,
                    SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_RESTORED}) {
        e.window.event = w;
        backend_->handle(e, input());
    }
    EXPECT_EQ(probe_->calls, (std::vector<bool>{true, false}));
    EXPECT_FALSE(engine().paused());
}

TEST_F(DesktopBackendTest, EscapeAndTheBackKeyAreBackAndRepeatsAreNot) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    for (SDL_Scancode key : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
        // Clears the press left by the previous key; without it the check after the repeat would
        // fail for the second key.
        input().beginFrame();
        e.key.keysym.scancode = key;
        // The repeat is sent before the real press, so nothing else in this frame could have set
        // the state.
        e.key.repeat = 1;
        backend_->handle(e, input());
        EXPECT_FALSE(input().backDown());
        e.key.repeat = 0;
        backend_->handle(e, input());
        EXPECT_TRUE(input().backDown());
    }
    input().beginFrame();
    // A press counts for one frame only, even though no key-up event was sent.
    EXPECT_FALSE(input().backDown());
}
