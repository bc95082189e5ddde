#include "content/PlayScene.h"

#include "app/Game.h"
#include "audio/MusicManager.h"
#include "camera/ScaleWidthCamera.h"
#include "games/hub/HubPlaceholder.h"
#include "games/insects/InsectsScreen.h"
#include "games/instruments/InstrumentsScreen.h"
#include "games/opening/OpeningScreen.h"
#include "games/placeholder/PlaceholderScreen.h"
#include "input/TouchEvent.h"
#include "input/TouchHandlerExtended.h"
#include "kit/AssetCache.h"
#include "kit/Assets.h"
#include "kit/SceneKit.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/services/Platform.h"
#include "platform/services/Settings.h"

namespace {

// Layout: every screen's exit button, top left; the music's volume.
const Vec3 kExitButton{-7.9f, 4.0f, 0.f};
constexpr int kExitButtonOrder = 10;
constexpr float kMusicVolume = 0.6f;
constexpr float kCameraSize = 5.f;
constexpr int kArtworkAcross = 1800;  // artwork pixels the camera keeps across the screen

Object* hamster(ScreenContext& c) { return buildPlaceholderScreen(c, "Hamster"); }
Object* drawing(ScreenContext& c) { return buildPlaceholderScreen(c, "Drawing"); }
Object* toolbox(ScreenContext& c) { return buildPlaceholderScreen(c, "Toolbox"); }
Object* telescope(ScreenContext& c) { return buildPlaceholderScreen(c, "Telescope"); }

/// Selects a screen one frame after the host opened screen 0 (the --screen developer flag).
class ScreenSelector : public Component {
public:
    ScreenSelector(Ref<Game> game, int screen) : game_(game), screen_(screen) {}
    void start() override { startSequence("select", select()); }

private:
    Sequence select() {
        co_await nextFrame();
        if (game_) game_->selectGame(screen_);
        Object::destroy(this);
    }
    Ref<Game> game_;
    int screen_;
};

Object* makeExitButton(Object& screen, Ref<Game> game) {
    Object* exit = kit::spriteObject("ExitButton-" + screen.name(), &screen, "art/ui/exit-button",
                                     kExitButton, SortingLayers::UI, kExitButtonOrder);
    kit::fitBoxCollider(*exit);
    exit->addComponent<TouchEvent>()->onTouchClick.add([game] {
        if (game) game->selectGame(1);
    });
    return exit;
}

void makeMusic(Model::MusicManager*& out) {
    Object* o = Object::create("[Music]");
    o->setActive(false);  // the player reads its source when it wakes
    auto* source = o->addComponent<AudioSource>();
    source->setPlayOnAwake(false);
    auto opening = kit::clip("audio/music-opening");
    source->setClip(opening);
    source->setVolume(kMusicVolume);
    auto* music = o->addComponent<Model::MusicManager>();
    music->tracks = {opening, kit::clip("audio/music-hub")};
    o->setActive(true);
    out = music;
}

}  // namespace

const std::array<ScreenEntry, 8> kScreens{{
    {"Opening", "", &buildOpeningScreen},
    {"Hub", "", &buildHubPlaceholder},
    {"Hamster", "art/hub/icon-hamster", &hamster},
    {"Insects", "art/hub/icon-insects", &buildInsectsScreen},
    {"Instruments", "art/hub/icon-instruments", &buildInstrumentsScreen},
    {"Drawing", "art/hub/icon-drawing", &drawing},
    {"Toolbox", "art/hub/icon-toolbox", &toolbox},
    {"Telescope", "art/hub/icon-telescope", &telescope},
}};

void buildPlayScene(Scene&, const PlaySceneOptions& options) {
    Object* cameraObject = Object::create("Main Camera");
    cameraObject->setTag("MainCamera");
    cameraObject->transform().setPosition({0, 0, -10});
    cameraObject->addComponent<Camera>()->setOrthographicSize(kCameraSize);
    cameraObject->addComponent<ScaleWidthCamera>()->targetWidth = kArtworkAcross;

    kit::AssetCache& assets = kit::AssetCache::get();
    assets.reset();
    const float unitsAcross = float(kArtworkAcross) / float(kit::AssetCache::kPlainDensity);
    assets.setDensity(kit::AssetCache::pickDensity(Engine::current().screenSize().x, unitsAcross));
    assets.setBudget(std::size_t(Platform::get().settings().assetCacheBudgetMb * 1024.0 * 1024.0));

    TouchHandlerExtended::Init();

    Model::MusicManager* music = Model::MusicManager::instance.get();
    if (!music) makeMusic(music);

    Object* host = Object::create("Game");
    host->setActive(false);  // screens are built first; the host starts with all of them
    auto* game = host->addComponent<Game>();
    game->MusicC = music;
    Ref<Game> gameRef(game);
    ScreenContext context{*host, *game, kScreens,
                          [gameRef](Object& screen) { return makeExitButton(screen, gameRef); }};
    for (std::size_t i = 0; i < kScreens.size(); ++i) {
        auto recording = assets.record(int(i));
        kScreens[i].build(context);
    }
    game->onScreenChange = [&assets](int from, int to) {
        assets.acquire(to);  // before the release, so shared art stays loaded
        if (from >= 0) assets.release(from);
    };
    assets.prefetch(1);  // the hub, while the opening shows
    host->setActive(true);

    if (options.screen >= 0)
        Object::create("[ScreenSelector]")->addComponent<ScreenSelector>(gameRef, options.screen);
}
