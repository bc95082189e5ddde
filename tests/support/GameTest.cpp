/*
 * Wraps each test in its own game world and feeds it scripted input. SetUp clears the game's
 * statics and makes a data folder before the base class sets up, because onEngineCreated hands
 * that folder to the platform; TearDown undoes this in an order set by who still points at what.
 * Touch, mouse and back calls only append to pending_, and pollInput replays the queue into the
 * engine's Input, so a test sees their effect after a step(). World points become screen points
 * when they are queued, through the camera of that moment.
 */
#include "support/GameTest.h"

#include "ads/Admob.h"
#include "ads/VelmoraAds.h"
#include "app/Game.h"
#include "app/GameModel.h"
#include "app/MainModel.h"
#include "app/Vibration.h"
#include "content/PlayScene.h"
#include "games/hub/GameControllerMain.h"
#include "input/ButtonWorld.h"
#include "input/ColliderPointer.h"
#include "input/TouchHandlerInterface.h"
#include "kit/ItemsGenerator.h"
#include "localisation/MultilanguageManager.h"
#include "localisation/MultilanguageSounds.h"
#include "localisation/MultilanguageStrings.h"
#include "platform/ads/FakeAdSdk.h"
#include "platform/backend/EngineSystems.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/Platform.h"

#include <unistd.h>
#include <atomic>
#include <ostream>
#include <stdexcept>

namespace {
// Runs at both ends of a test, so neither a test's own leftovers nor those of code that ran before
// it reach the next one. The -1 values mean that no screen is open.
void resetGameStatics() {
    Game::game = -1;
    GameModel::game = -1;
    GameModel::lastGame = -1;
    TouchHandlerInterface::fingerIds.clear();
    ButtonWorld::corrutineFinished = true;
    ItemsGenerator::wichSide = 0;
    Vibration::reset();
    Model::MultilanguageManager::initFlag = false;
    Model::MultilanguageManager::instance = nullptr;
    Admob::instance = nullptr;
    MainModel::instance = nullptr;
    GameControllerMain::firstTime = true;
    VelmoraAds::instance = nullptr;
    VelmoraAds::ExecuteOnMainThread.drain();  // what an earlier test's fetch left finds no panel
}

// The tables hold clips of the engine's audio device: they go before the engine does.
void resetTables() {
    MultilanguageStrings::instance.reset();
    MultilanguageSounds::instance.reset();
}

std::filesystem::path freshDataDir() {
    static std::atomic<int> counter{0};
    // The process id keeps test programs running side by side apart, and the counter keeps the
    // tests of one process apart: process 4242 gets bramblecove-test-4242-0, then
    // bramblecove-test-4242-1.
    auto dir = std::filesystem::temp_directory_path() /
               ("bramblecove-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids are reused, so a folder of this name may remain from a run that ended early.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}
}  // namespace

void GameTest::SetUp() {
    resetGameStatics();
    dataDir_ = freshDataDir();
    EngineTest::SetUp();
}

void GameTest::TearDown() {
    resetTables();
    EngineTest::TearDown();
    // The platform was given a plain pointer to this object, so it goes only after the engine's
    // teardown.
    ads_.reset();
    resetGameStatics();
    // With an error code, a folder that cannot be removed does not throw out of the teardown.
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

void GameTest::onEngineCreated(Engine& engine) {
    EngineSystemsSetup setup;
    Platform::Parts parts = Platform::testParts(BC_TEST_ASSETS, dataDir_);
    // The last chance for a test to change the parts: the next line moves them into the Platform.
    adjustPlatform(parts);
    setup.platform = std::make_unique<Platform>(std::move(parts));
    setup.audio.mode = AudioDevice::Mode::Silent;
    setup.desktopAds = false;
    // As in headless runs: a frame is drawn only when a capture reads it.
    addEngineSystems(engine, std::move(setup)).setDrawEveryFrame(false);
    ads_ = std::make_unique<FakeAdSdk>();
    // Platform::current() is used only after addEngineSystems has taken the platform. The fixture
    // keeps ownership of the fake.
    Platform::current().setAds(ads_.get());
    engine.addSystem(std::make_unique<ColliderPointer>());
}

void GameTest::loadPlayScene(const PlaySceneOptions& options) {
    // The options are captured by value, so the registered builder does not depend on the caller's
    // reference.
    engine().scenes().registerScene(2, "Play",
                                    [options](Scene& scene) { buildPlayScene(scene, options); });
    engine().scenes().loadScene(2);
    step();
}

void GameTest::loadPlayScene() { loadPlayScene(PlaySceneOptions{}); }

Game& GameTest::openHub() {
    loadPlayScene();
    Object* host = Object::find("Game");
    Game* game = host ? host->getComponent<Game>() : nullptr;
    // The method returns a reference and so has no way to report a missing host except by
    // throwing.
    if (!game) throw std::runtime_error("the play scene has no host");
    game->selectGame(Screen::Hub);
    step();
    return *game;
}

Screen GameTest::currentScreen() { return static_cast<Screen>(Game::game); }

std::vector<Screen> GameTest::minigames() {
    std::vector<Screen> games;
    for (const ScreenEntry& row : kScreens)
        if (isMinigame(screenIndex(row.screen))) games.push_back(row.screen);
    return games;
}

void PrintTo(Screen screen, std::ostream* out) {
    const auto row = static_cast<std::size_t>(screen);
    // A negative value turns into a huge size_t, fails this test and is printed as a number
    // instead of indexing the table.
    if (row < kScreens.size())
        *out << kScreens[row].name;
    else
        *out << "screen " << static_cast<int>(screen);
}

// A main camera that already exists wins. Otherwise one is made on the first call and kept in
// camera_, so later calls do not add another.
Camera& GameTest::camera() {
    if (Camera* main = Camera::main()) return *main;
    if (!camera_) {
        Object* o = Object::create("Main Camera");
        o->setTag("MainCamera");
        o->transform().setPosition({0, 0, -10});
        camera_ = o->addComponent<Camera>();
        camera_->setOrthographicSize(5.f);
    }
    return *camera_;
}

Vec2 GameTest::toScreen(Vec2 world) { return Vec2(camera().worldToScreen(Vec3(world, 0.f))); }

void GameTest::touchDown(Vec2 w, int f) {
    pending_.push_back({PendingInput::Kind::Down, f, toScreen(w)});
}
void GameTest::touchMove(Vec2 w, int f) {
    pending_.push_back({PendingInput::Kind::Move, f, toScreen(w)});
}
void GameTest::touchUp(Vec2 w, int f) {
    pending_.push_back({PendingInput::Kind::Up, f, toScreen(w)});
}
void GameTest::touchCancel(int f) { pending_.push_back({PendingInput::Kind::Cancel, f, {}}); }
void GameTest::mouseDown(Vec2 w) {
    pending_.push_back({PendingInput::Kind::MouseDown, 0, toScreen(w)});
}
void GameTest::mouseMove(Vec2 w) {
    pending_.push_back({PendingInput::Kind::MouseMove, 0, toScreen(w)});
}
void GameTest::mouseUp(Vec2 w) {
    pending_.push_back({PendingInput::Kind::MouseUp, 0, toScreen(w)});
}

void GameTest::tap(Vec2 world, int finger) {
    touchDown(world, finger);
    // The frame between down and up makes the engine see a press and a release in separate frames.
    step();
    touchUp(world, finger);
    step();
}

void GameTest::pressBack() { pending_.push_back({PendingInput::Kind::Back, 0, {}}); }

void GameTest::pollInput(Input& input) {
    for (const PendingInput& p : pending_) {
        switch (p.kind) {
            case PendingInput::Kind::Down:
                input.fingerDown(p.finger, p.screen);
                break;
            case PendingInput::Kind::Move:
                input.fingerMove(p.finger, p.screen);
                break;
            case PendingInput::Kind::Up:
                input.fingerUp(p.finger, p.screen);
                break;
            case PendingInput::Kind::Cancel:
                input.fingerCancel(p.finger);
                break;
            case PendingInput::Kind::MouseDown:
                // The button call carries no position, so the pointer is moved first and the press
                // lands at the queued point.
                input.mouseMove(p.screen);
                input.mouseButton(0, true);
                break;
            case PendingInput::Kind::MouseMove:
                input.mouseMove(p.screen);
                break;
            case PendingInput::Kind::MouseUp:
                input.mouseMove(p.screen);
                input.mouseButton(0, false);
                break;
            case PendingInput::Kind::Back:
                input.backKey();
                break;
        }
    }
    // Each queued event is delivered once; without this, every later frame would repeat it.
    pending_.clear();
}
