#include "games/hub/HubScreen.h"

#include "ads/VelmoraAds.h"
#include "app/Game.h"
#include "app/GameData.h"
#include "app/Tools.h"
#include "audio/MusicManager.h"
#include "audio/SoundEffects.h"
#include "camera/ViewAnchor.h"
#include "games/hub/GameControllerMain.h"
#include "input/TouchEvent.h"
#include "input/TouchGameObject.h"
#include "kit/AssetCache.h"
#include "kit/Assets.h"
#include "kit/Gate.h"
#include "kit/SceneKit.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/skeleton/SkeletonAnimation.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace {

// Layout. The princess stands on the left; the six icons (2.6 wide) sit in a grid of three by
// two on the right with a finger's gap between them; the drawing game's picture (1.6 x 1.25 once
// hung) hangs on the wall right of the icons, level with the fifth, clear of an icon swelling to
// invite a tap. The parents' music switch holds the top right corner (the sounds' switch below
// it), the cross-promotion button the top left (the panel places it), the banner's frame the top
// right while a mini-game is open.
const Vec3 kPrincess{-5.6f, -3.5f, 0.f};
constexpr float kPrincessScale = 1.05f;
/// Her tappable body in her own units (she is 5.75 tall, feet at her origin).
const Vec2 kPrincessBox{2.6f, 5.3f};
const Vec2 kPrincessBoxOffset{0.f, 2.75f};
constexpr int kPrincessOrder = 5;
constexpr int kIconColumns = 3;
const Vec2 kIconGrid{-1.5f, 1.5f};  // the first icon's centre
const Vec2 kIconSpacing{3.35f, -3.3f};
constexpr float kPictureRightOfIcons = 2.55f;
constexpr int kPictureOrder = 1;
const Vec2 kMusicInset{1.1f, 1.1f};
const Vec2 kSoundsInset{1.1f, 3.f};
/// The banner is two fifths of the screen wide, flush with the top right corner; its frame
/// (7.4 x 1.24) holds it there.
const Vec2 kBannerInset{3.7f, 0.62f};
constexpr int kCornerOrder = 10;
/// The built-in icon and the frame of the cross-promotion button.
constexpr int kAdIconOrder = 12;
constexpr int kAdFrameOrder = 13;
/// Where each frame's tag sits, from the frame's centre, and its label.
const Vec3 kTopFrameTag{0, -0.66f, 0}, kBottomFrameTag{0, 0.7f, 0};
constexpr int kAdLabelSize = 26;
const Color kAdLabelColour = Color::rgba8(0x3B, 0x2A, 0x4A);
constexpr std::string_view kIconPrefix = "Icon-";
/// The sky seen through the round window lies behind the wall, whose glass is clear. It is laid
/// out in the wall art's units (the wall is scaled to cover the view): the glass is 1.6 in
/// radius about kWindow, and a cloud past kCloudWrap of its centre is wholly behind the wall.
const Vec3 kWindow{0.f, 1.1f, 0.f};
constexpr float kCloudWrap = 2.4f;
constexpr int kSkyOrder = -3;
const kit::CloudRow kCloudRows[2] = {
    {-0.12f, 0.2f, -2, {{-1.4f, 1.3f, 0}, {1.f, 1.15f, 0}}},
    {-0.25f, 0.3f, -1, {{0.3f, 0.95f, 0}}},
};

void buildWindowSky(Object* wall) {
    Object* window = Object::create("Window", wall);
    window->transform().setLocalPosition(kWindow);
    kit::spriteObject("Sky", window, "art/hub/sky", {0, 0, 0}, SortingLayers::Background,
                      kSkyOrder);
    for (const kit::CloudRow& row : kCloudRows)
        kit::cloudRow(window, "art/telescope/cloud", row, kCloudWrap);
}

Object* buildPrincess(Object* screen, GameControllerMain& controller) {
    Object* princess = Object::create("Princess", screen);
    princess->transform().setLocalPosition(kPrincess);
    princess->transform().setLocalScale(Vec3(kPrincessScale, kPrincessScale, 1));
    auto* skeleton = princess->addComponent<SkeletonAnimation>(
        kit::file("skeletons/princess/princess"), "idle-smiling", true);
    skeleton->setSortingOrder(kPrincessOrder);
    auto* box = princess->addComponent<BoxCollider2D>();
    box->setSize(kPrincessBox);
    box->setOffset(kPrincessBoxOffset);
    Ref<GameControllerMain> ctl(&controller);
    princess->addComponent<TouchGameObject>()->onTouched.add([ctl] {
        if (ctl) ctl->princessLaughAnimation();
    });
    controller.princess = skeleton;
    return princess;
}

/// The game opens on the lift; its art starts decoding on the press, on one thread so that the
/// hub still draws at its pace (the lift's opening takes all), and goes again when the finger
/// leaves without opening it.
void prefetchOnPress(TouchEvent& touch, int screen) {
    touch.onTouchBegan.add(
        [screen] { kit::AssetCache::current().prefetch(screen, kit::AssetCache::Threads::One); });
    const auto cancel = [screen] { kit::AssetCache::current().cancelPrefetch(screen); };
    touch.onTouchCanceled.add(cancel);
    // Ended comes before the click, with the hit of the lift already taken.
    touch.onTouchEnded.add([self = Ref<TouchEvent>(&touch), cancel] {
        const bool onIcon = self && self->raycastHit2D && self->raycastHit2D.object &&
                            self->raycastHit2D.object->name() == self->object().name();
        if (!onIcon) cancel();
    });
}

void buildIcons(ScreenContext& context, Object* screen, GameControllerMain& controller) {
    Ref<Game> game(&context.game);
    int k = 0;  // the icon's place in the grid
    for (int row = 0; row < static_cast<int>(context.screens.size()); ++row) {
        const ScreenEntry& entry = context.screens[std::size_t(row)];
        if (*entry.icon == '\0') continue;  // not a mini-game
        const Vec3 at{kIconGrid.x + kIconSpacing.x * float(k % kIconColumns),
                      kIconGrid.y + kIconSpacing.y * float(k / kIconColumns), 0.f};
        Object* icon = kit::spriteObject(std::string(kIconPrefix) + entry.name, screen, entry.icon,
                                         at, SortingLayers::UI);
        TouchEvent& touch = kit::button(*icon);
        touch.onTouchClick.add([game, row] {
            if (game) game->selectGame(row);
        });
        prefetchOnPress(touch, row);
        controller.gameIcons.push_back(Ref<Transform>(&icon->transform()));
        ++k;
    }
}

void buildPictureSlot(ScreenContext& context, Object* screen, GameControllerMain& controller) {
    constexpr std::size_t kFifth = 4;
    const float lastColumn = kIconGrid.x + kIconSpacing.x * float(kIconColumns - 1);
    Vec3 at{lastColumn + kPictureRightOfIcons, kIconGrid.y + kIconSpacing.y, 0.f};
    if (controller.gameIcons.size() > kFifth)
        at.y = controller.gameIcons[kFifth]->localPosition().y;
    Object* picture = Object::create(kHubPictureSlot, screen);
    picture->transform().setLocalPosition(at);
    auto* slot = picture->addComponent<SpriteRenderer>();
    slot->setSortingLayerName(SortingLayers::UI);
    slot->setSortingOrder(kPictureOrder);
    controller.draw = slot;
    context.hubPicture = slot;
}

/// A parents' switch in the top right corner: the gate first, then the setting flips and the
/// art shows it.
struct ParentsSwitch {
    const char* name;
    const char* art;  // "<art>-on" and "<art>-off"
    Vec2 inset;
    std::function<bool()> isOn;
    std::function<void(bool)> set;
};

void buildParentsSwitch(Object* screen, const ParentsSwitch& toggle) {
    const std::string art(toggle.art);
    auto on = kit::sprite(art + "-on"), off = kit::sprite(art + "-off");
    Object* button = kit::spriteObject(toggle.name, screen, art + "-on", {0, 0, 0},
                                       SortingLayers::UI, kCornerOrder);
    auto* anchor = button->addComponent<ViewAnchor>();
    anchor->corner = {1.f, 1.f};
    anchor->inset = toggle.inset;
    Ref<SpriteRenderer> renderer(button->getComponent<SpriteRenderer>());
    renderer->setSprite(toggle.isOn() ? on : off);
    Ref<Object> self(button);
    kit::button(*button).onTouchClick.add([self, renderer, on, off, toggle] {
        if (!self) return;
        kit::behindTheGate(*self, [renderer, on, off, toggle] {
            toggle.set(!toggle.isOn());
            if (renderer) renderer->setSprite(toggle.isOn() ? on : off);
        });
    });
}

/// The parents' switches: the music and, below it, every other sound.
void buildParentsSwitches(Object* screen) {
    buildParentsSwitch(screen, {"MusicButton", "art/hub/music", kMusicInset,
                                [] {
                                    auto* music = Model::MusicManager::instance.get();
                                    return !music || music->isEnabled();
                                },
                                [](bool on) {
                                    if (auto* music = Model::MusicManager::instance.get())
                                        music->enabled(on);
                                }});
    buildParentsSwitch(screen, {"SoundsButton", "art/hub/sounds", kSoundsInset,
                                &Model::SoundEffects::isEnabled, &Model::SoundEffects::enabled});
}

/// The frame that goes with the ad banner; the hub shows it whenever it is left.
Object* buildBannerFrame() {
    Object* frame = Object::create("BannerFrame");
    kit::spriteObject("Frame", frame, "art/ui/banner-frame", {0, 0, 0}, SortingLayers::UI,
                      kCornerOrder);
    auto* anchor = frame->addComponent<ViewAnchor>();
    anchor->corner = {1.f, 1.f};
    anchor->inset = kBannerInset;
    frame->setActive(false);
    return frame;
}

/// The cross-promotion panel (a root object, so its loading and rotation run wherever the
/// child is) and its button, which lives on the hub and opens the store only behind the gate.
void buildCrossPromotion(Object* screen) {
    Object* button = kit::spriteObject("MoreAppsButton", screen, "art/ads/plate", {0, 0, 0},
                                       SortingLayers::UI, kCornerOrder);
    kit::button(*button).onTouchClick.add([self = Ref<Object>(button)] {
        VelmoraAds* ads = VelmoraAds::instance.get();
        if (!ads || !self) return;
        // The icon may change while the adult types: the store opens the app that was tapped.
        const int tapped = ads->appIndex;
        kit::behindTheGate(*self, [tapped] {
            if (VelmoraAds* ads = VelmoraAds::instance.get()) {
                ads->appIndex = tapped;
                ads->openMoreApps();
            }
        });
    });
    Object* icon = Object::create("AppIcon", button);
    auto* image = icon->addComponent<SpriteRenderer>();
    image->setSortingLayerName(SortingLayers::UI);
    image->setSortingOrder(kAdIconOrder);
    const Vec3 aboveTheTag{0, 0.18f, 0}, belowTheTag{0, -0.18f, 0};
    Object* top = kit::spriteObject("TopFrame", button, "art/ads/frame-top", belowTheTag,
                                    SortingLayers::UI, kAdFrameOrder);
    Object* bottom = kit::spriteObject("BottomFrame", button, "art/ads/frame-bottom", aboveTheTag,
                                       SortingLayers::UI, kAdFrameOrder);

    for (auto [frame, tag] : {std::pair{top, kTopFrameTag}, std::pair{bottom, kBottomFrameTag}}) {
        TextMesh* label = kit::textObject("AdLabel", frame, tag);
        label->setFontSize(kAdLabelSize);
        label->setColor(kAdLabelColour);
        label->setSortingOrder(kAdFrameOrder + 1);
        label->setText("AD");
    }

    Object* panelObject = Object::create("[VelmoraAds]");
    panelObject->setActive(false);
    auto* panel = panelObject->addComponent<VelmoraAds>();
    panel->config = {GameData::PACKAGE_ID, GameData::VELMORAADS_SOURCE,
                     GameData::VELMORA_PANEL_POSITION, &Helpers::Tools::internetNetworkAvailable,
                     &Helpers::Tools::checkPackageAppIsPresent};
    panel->buttonMoreApps = Ref<Object>(button);
    panel->imageAppPanel = image;
    panel->spriteRenderTopFrame = top->getComponent<SpriteRenderer>();
    panel->spriteRenderBottomFrame = bottom->getComponent<SpriteRenderer>();
    for (std::size_t k = 0; k < VelmoraAds::DEFAULT_PACKAGE_APPS.size(); ++k)
        panel->spritesAppIcons.push_back(kit::sprite("art/ads/app-" + std::to_string(k)));
    panelObject->setActive(true);
}

}  // namespace

Object* buildHubScreen(ScreenContext& context) {
    Object* screen = Object::create("Hub", &context.host);
    auto* controller = screen->addComponent<GameControllerMain>();
    buildWindowSky(kit::background(screen, "art/hub/background"));
    controller->Audio = kit::audioSource(*screen, "audio/hub/baby-1");
    for (int k = 1; k <= 5; ++k)
        controller->babySounds.push_back(kit::clip("audio/hub/baby-" + std::to_string(k)));
    buildPrincess(screen, *controller);
    buildIcons(context, screen, *controller);
    buildPictureSlot(context, screen, *controller);
    buildParentsSwitches(screen);
    buildCrossPromotion(screen);
    controller->banner = Ref<Object>(buildBannerFrame());
    screen->setActive(false);
    return screen;
}

std::vector<Object*> hubIcons(const Object& hub) {
    std::vector<Object*> icons;
    for (std::size_t k = 0; k < hub.childCount(); ++k) {
        Object* child = hub.child(k);
        if (child->name().starts_with(kIconPrefix)) icons.push_back(child);
    }
    return icons;
}
