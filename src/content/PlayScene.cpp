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
#include "platform/render/Sprite.h"
#include "platform/services/Platform.h"
#include "platform/services/Resources.h"
#include "platform/services/Settings.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/ui/UIText.h"

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {

// Layout: every screen's exit button, held in the view's top left corner; the music's volume;
// the bars beyond the widest screen, the treehouse's night blue.
const Vec2 kExitButtonInset{1.1f, 1.1f};
constexpr int kExitButtonOrder = 10;
constexpr float kMusicVolume = 0.6f;
const Color kBarColor = Color::rgba8(49, 77, 121);

/// Runs its action once the first frame has been drawn, then goes: what the first frame does not
/// show waits for it.
class AfterFirstFrame : public Component {
public:
    explicit AfterFirstFrame(std::function<void()> action) : action_(std::move(action)) {}
    void start() override { startSequence("run", run()); }

private:
    Sequence run() {
        co_await nextFrame();
        action_();
        Object::destroy(&object());
    }
    std::function<void()> action_;
};

// A skeleton's part images are its screen's art like any other: asked for while the screen is
// built, so they decode with the rest of it and at the window's density.
std::shared_ptr<Sprite> skeletonPart(const std::string& file) {
    const std::filesystem::path folder =
        Platform::current().resources().folder().lexically_normal();
    std::filesystem::path relative =
        std::filesystem::path(file).lexically_normal().lexically_relative(folder);
    if (relative.empty() || *relative.begin() == "..") return Sprite::load(file);
    return kit::sprite(relative.replace_extension().generic_string());
}

Object* makeExitButton(Object& screen, Ref<Game> game) {
    Object* exit = kit::spriteObject("ExitButton-" + screen.name(), &screen, "art/ui/exit-button",
                                     {0, 0, 0}, SortingLayers::UI, kExitButtonOrder);
    auto* anchor = exit->addComponent<ViewAnchor>();
    anchor->corner = {-1.f, 1.f};
    anchor->inset = kExitButtonInset;
    kit::button(*exit).onTouchClick.add([game] {
        if (game) game->selectGame(Screen::Hub);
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

constexpr std::array<ScreenEntry, kScreenCount> kScreens{{
    {Screen::Opening, "Opening", "", &buildOpeningScreen},
    {Screen::Hub, "Hub", "", &buildHubScreen},
    {Screen::Hamster, "Hamster", "art/hub/icon-hamster", &buildHamsterScreen},
    {Screen::Insects, "Insects", "art/hub/icon-insects", &buildInsectsScreen},
    {Screen::Instruments, "Instruments", "art/hub/icon-instruments", &buildInstrumentsScreen},
    {Screen::Drawing, "Drawing", "art/hub/icon-drawing", &buildDrawingScreen},
    {Screen::Toolbox, "Toolbox", "art/hub/icon-toolbox", &buildToolboxScreen},
    {Screen::Telescope, "Telescope", "art/hub/icon-telescope", &buildTelescopeScreen},
}};

// The host numbers screens by row, so row i must be Screen(i); a row left out is caught too.
constexpr bool rowsInScreenOrder() {
    for (std::size_t i = 0; i < kScreens.size(); ++i)
        if (screenIndex(kScreens[i].screen) != int(i) || !kScreens[i].name) return false;
    return true;
}
static_assert(rowsInScreenOrder(), "kScreens: row i is Screen(i)");

void buildPlayScene(Scene&, const PlaySceneOptions& options) {
    buildMainCamera(kBarColor);

    kit::AssetCache& assets = kit::AssetCache::current();
    assets.reset();
    // The pixels the view's width takes: the whole window up to the widest aspect, then bars.
    const Vec2i window = Engine::current().screenSize();
    const float shownWidth = std::min(float(window.x), float(window.y) * kit::view::kMaxAspect);
    assets.setDensity(kit::AssetCache::pickDensity(int(shownWidth), kit::view::kWidth));
    assets.setBudget(
        std::size_t(Platform::current().settings().assetCacheBudgetMb * 1024.0 * 1024.0));

    TouchHandlerExtended::Init();
    SkeletonAnimation::imageLoader = skeletonPart;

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
        {
            auto recording = assets.record(int(i));
            Object* screen = kScreens[i].build(context);
            // A skeleton loads at its first use; its part images are the screen's art, so now.
            for (SkeletonAnimation* s : screen->getComponentsInChildren<SkeletonAnimation>(true))
                s->load();
        }
        // The first frame waits for the opening's art alone: it decodes while the rest is built.
        if (kScreens[i].screen == Screen::Opening) assets.prefetch(int(i));
    }
    game->onScreenChange = [&assets](int from, int to) {
        assets.acquire(to);  // before the release, so shared art stays loaded
        if (from >= 0) assets.release(from);
    };
    host->setActive(true);

    // The screen asked for (the --screen developer flag), or the hub's art while the opening
    // shows.
    Object::create("[AfterFirstFrame]")
        ->addComponent<AfterFirstFrame>([gameRef, screen = options.screen, &assets] {
            if (screen < 0) {
                assets.prefetch(screenIndex(Screen::Hub));
            } else if (gameRef) {
                gameRef->selectGame(screen);
            }
        });
}
