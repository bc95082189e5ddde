#pragma once
// A fresh headless engine per test with every engine system the game uses (platform services
// with test doubles and a data folder of the test's own, tweens, physics, audio without a
// device, rendering without a window, UI events, collider presses), a main camera (orthographic
// size 5 at 1280x720), and the game's class-level statics reset. Input is given in world
// coordinates and reaches the engine in the next frame, as a device would deliver it.
#include "app/Screen.h"
#include "platform/ads/FakeAdSdk.h"
#include "platform/services/Platform.h"
#include "support/EngineTest.h"

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <vector>

/// Failures name the screen, not its number.
void PrintTo(Screen screen, std::ostream* out);

class Camera;

class Scene;
struct PlaySceneOptions;

class Game;

class GameTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void onEngineCreated(Engine& engine) override;
    /// Changes the test's platform services before the engine gets them (language, settings,
    /// resources, store).
    virtual void adjustPlatform(Platform::Parts&) {}

    /// Builds the play scene (as the executable does) and runs its first frame.
    void loadPlayScene(const PlaySceneOptions& options);
    void loadPlayScene();
    /// Builds the play scene and opens the hub, where a child arrives; the host.
    Game& openHub();
    /// The screen the play scene's host has open (none before its first frame).
    static Screen currentScreen();
    /// Every mini-game, in the screen table's order.
    static std::vector<Screen> minigames();

    // Touches at world points; `finger` is the device's id (the engine numbers fingers itself).
    void touchDown(Vec2 world, int finger = 0);
    void touchMove(Vec2 world, int finger = 0);
    void touchUp(Vec2 world, int finger = 0);
    void touchCancel(int finger = 0);
    /// Down, one frame, up, one frame.
    void tap(Vec2 world, int finger = 0);
    void mouseDown(Vec2 world);
    void mouseMove(Vec2 world);
    void mouseUp(Vec2 world);
    /// The device's back key, in the next frame.
    void pressBack();

    Camera& camera();
    /// The ad SDK the platform hands out (scriptable).
    FakeAdSdk& ads() { return *ads_; }
    Vec2 toScreen(Vec2 world);
    const std::filesystem::path& dataDir() const { return dataDir_; }

private:
    struct PendingInput {
        enum class Kind { Down, Move, Up, Cancel, MouseDown, MouseMove, MouseUp, Back } kind;
        int finger;
        Vec2 screen;
    };
    void pollInput(Input& input) override;

    std::vector<PendingInput> pending_;
    std::unique_ptr<FakeAdSdk> ads_;
    std::filesystem::path dataDir_;
    Camera* camera_ = nullptr;
};
