#include "content/PlayScene.h"

#include "app/Game.h"
#include "app/MainModel.h"
#include "audio/MusicManager.h"
#include "camera/ViewAnchor.h"
#include "content/MainCamera.h"
#include "content/Panels.h"
#include "games/drawing/DrawingScreen.h"
#include "games/hamster/HamsterScreen.h"
#include "games/hub/HubScreen.h"
#include "games/insects/InsectsScreen.h"
#include "games/instruments/InstrumentsScreen.h"
#include "games/opening/OpeningScreen.h"
#include "games/telescope/TelescopeScreen.h"
#include "games/toolbox/ToolboxScreen.h"
#include "gate/ParentalControl.h"
#include "input/TouchEvent.h"
#include "input/TouchHandlerExtended.h"
#include "kit/AssetCache.h"
#include "kit/Assets.h"
#include "kit/SceneKit.h"
#include "kit/View.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/services/Platform.h"
#include "platform/services/Settings.h"
#include "platform/ui/UIText.h"

#include <algorithm>

namespace {

// Layout: every screen's exit button, held in the view's top left corner; the music's volume;
// the bars beyond the widest screen, the treehouse's night blue.
const Vec2 kExitButtonInset{1.1f, 1.1f};
constexpr int kExitButtonOrder = 10;
constexpr float kMusicVolume = 0.6f;
const Color kBarColor = Color::rgba8(49, 77, 121);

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
                                     {0, 0, 0}, SortingLayers::UI, kExitButtonOrder);
    auto* anchor = exit->addComponent<ViewAnchor>();
    anchor->corner = {-1.f, 1.f};
    anchor->inset = kExitButtonInset;
    kit::button(*exit).onTouchClick.add([game] {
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
    {"Hub", "", &buildHubScreen},
    {"Hamster", "art/hub/icon-hamster", &buildHamsterScreen},
    {"Insects", "art/hub/icon-insects", &buildInsectsScreen},
    {"Instruments", "art/hub/icon-instruments", &buildInstrumentsScreen},
    {"Drawing", "art/hub/icon-drawing", &buildDrawingScreen},
    {"Toolbox", "art/hub/icon-toolbox", &buildToolboxScreen},
    {"Telescope", "art/hub/icon-telescope", &buildTelescopeScreen},
}};

void buildPlayScene(Scene&, const PlaySceneOptions& options) {
    buildMainCamera(kBarColor);

    kit::AssetCache& assets = kit::AssetCache::get();
    assets.reset();
    // The pixels the view's width takes: the whole window up to the widest aspect, then bars.
    const Vec2i window = Engine::current().screenSize();
    const float shownWidth = std::min(float(window.x), float(window.y) * kit::view::kMaxAspect);
    assets.setDensity(kit::AssetCache::pickDensity(int(shownWidth), kit::view::kWidth));
    assets.setBudget(
        std::size_t(Platform::current().settings().assetCacheBudgetMb * 1024.0 * 1024.0));

    TouchHandlerExtended::Init();

    // The app model starts the services the screens' labels and the gate read, so it comes
    // before the screens; the panels it opens come before it.
    Model::ParentalControl* gate = buildParentalGate();
    const PolicyPanels policy = buildPolicyPanels();
    Object* modelObject = Object::create("MainModel");
    modelObject->setActive(false);
    auto* model = modelObject->addComponent<MainModel>();
    model->parentalControl = gate;
    model->privatePolicy = policy.privatePolicy;
    model->privatePolicyModal = policy.privatePolicyModal;
    model->noNetworkModal = policy.noNetworkModal;
    modelObject->setActive(true);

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
