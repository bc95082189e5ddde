#include "games/drawing/DrawingScreen.h"

#include <string>

#include "app/Game.h"
#include "audio/AutoDestroyAudioObject.h"
#include "games/drawing/DrawingSheet.h"
#include "games/drawing/GameControllerDrawing.h"
#include "games/drawing/HubPicture.h"
#include "input/TGOScaleAnimation.h"
#include "input/TouchGameObject.h"
#include "input/TouchHandler.h"
#include "kit/Assets.h"
#include "kit/SceneKit.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Platform.h"

namespace {

using Controller = GameControllerDrawing;

// Layout, for views from 4:3 to 21:9 (18 units across, 7.7 to 13.5 high). The palette group is
// placed by the controller at the view's bottom-left corner, and the area's bottom follows the
// view's bottom; the sheet is the area with the picture's margin, so it reaches down to the
// bottom of every view and its taped top stays below the top of the shortest. Draw order: the
// sheet under the lines (Default, orders from 2 up), the tape, the palette and the controls in
// Foreground above any line, the sparkle above them.
constexpr const char* kBackgroundArt = "art/drawing/background";
constexpr const char* kTapeArt = "art/drawing/tape";
constexpr const char* kShineArt = "art/drawing/shine";
constexpr const char* kSparkleArt = "art/drawing/sparkle";
constexpr const char* kDeleteArt = "art/drawing/delete-button";
constexpr const char* kSaveArt = "art/drawing/save-button";
constexpr const char* kPaletteArt[GameControllerDrawing::PALETTE_SIZE] = {
    "art/drawing/pencil-red",    "art/drawing/pencil-pink", "art/drawing/pencil-yellow",
    "art/drawing/pencil-purple", "art/drawing/pencil-blue", "art/drawing/pencil-green",
    "art/drawing/eraser"};
constexpr const char* kPencilSound = "audio/pencil-scribble";
constexpr const char* kEraserSound = "audio/eraser-rub";
constexpr const char* kPaletteSound = "audio/tap";
constexpr const char* kButtonSound = "audio/button";

constexpr int kSheetOrder = 1;
/// The drawing area; the sheet reaches 0.1 past it (0.2 above), for the line's half width.
const Vec3 kAreaTopRight{7.f, 3.1f, 0.f};
const Vec3 kAreaBottomLeft{-5.7f, -5.f, 0.f};
/// A strip of tape over each top corner of the sheet, turned towards the corner.
const Vec3 kTape[2] = {{-5.35f, 3.3f, 0.f}, {6.67f, 3.3f, 0.f}};
constexpr float kTapeTurn = 20.f;
constexpr int kTapeOrder = 0;
/// Inside the palette group: two columns of pencils, the eraser on top. Pencils 4 and 5 and the
/// eraser are drawn above the others (the highlight goes between).
const Vec3 kPaletteEntry[GameControllerDrawing::PALETTE_SIZE] = {
    {0.f, 0.f, 0.f},  {1.25f, 0.f, 0.f},  {0.f, 1.2f, 0.f},  {1.25f, 1.2f, 0.f},
    {0.f, 2.4f, 0.f}, {1.25f, 2.4f, 0.f}, {0.62f, 3.6f, 0.f}};
constexpr int kLowPencilOrder = 3;
constexpr int kHighPencilOrder = 5;
constexpr int kShineEraserOrder = 4;
constexpr float kPressScale = 1.2f;
/// The controls, on the right of the sheet.
const Vec3 kSaveButton{8.3f, 1.f, 0.f};
const Vec3 kDeleteButton{8.3f, -1.f, 0.f};
constexpr int kButtonOrder = 0;
constexpr int kSparkleOrder = 10;
constexpr float kStrokeVolume = 0.8f;

/// A sprite any finger presses, with a scale pulse and a sound. Sliding onto it does not count: a
/// stroke that runs off the sheet must not pick a pencil or clear the drawing.
Object* pressable(const std::string& name, Object* parent, const std::string& art, Vec3 at,
                  int order, AudioSource* sound, std::function<void()> action) {
    Object* o = kit::spriteObject(name, parent, art, at, SortingLayers::Foreground, order);
    kit::fitBoxCollider(*o);
    auto* touch = o->addComponent<TouchGameObject>();
    touch->touchFromOut = false;
    touch->onTouched.add(std::move(action));
    auto* feedback = o->addComponent<TGOScaleAnimation>();
    feedback->scale = kPressScale;
    feedback->audioSource = sound;
    return o;
}

void buildPalette(Controller& controller, Object* screen, AudioSource* sound) {
    Object* palette = Object::create("Palette", screen);
    controller.colorsPos = &palette->transform();
    Ref<Controller> ctl(&controller);
    for (int i = 0; i < Controller::PALETTE_SIZE; ++i) {
        const int order = i > 3 ? kHighPencilOrder : kLowPencilOrder;
        Object* entry = pressable("Color" + std::to_string(i), palette, kPaletteArt[i],
                                  kPaletteEntry[i], order, sound, [ctl, i] {
                                      if (ctl) ctl->changeColor(i);
                                  });
        controller.colors[i] = &entry->transform();
    }
    Object* shine = kit::spriteObject("Shine", palette, kShineArt, kPaletteEntry[0],
                                      SortingLayers::Foreground, kLowPencilOrder - 1);
    shine->setActive(false);
    controller.shine = &shine->transform();
    Object* shineEraser =
        kit::spriteObject("ShineEraser", palette, kShineArt, kPaletteEntry[Controller::ERASER],
                          SortingLayers::Foreground, kShineEraserOrder);
    shineEraser->setActive(false);
    controller.shineEraser = &shineEraser->transform();
}

Object* makeSparkle(Object* screen) {
    ParticleSystem* particles = kit::particleObject("ShineParticles", screen, kSparkleArt,
                                                    SortingLayers::Foreground, kSparkleOrder);
    ParticleSystem::Settings& s = particles->settings();
    s.rateOverTime = 40;
    s.startLifetime = {0.4f, 0.8f};
    s.startSpeed = {0.4f, 1.2f};
    s.startSize = {0.2f, 0.4f};
    s.startRotation = {0.f, 90.f};
    s.spread = 360;
    s.radius = 0.15f;
    s.sizeEnd = 0.3f;
    s.startColor = Color::rgba8(255, 240, 150);
    s.colorEnd = Color(1, 1, 1, 0);
    particles->object().setActive(false);
    return &particles->object();
}

/// The hub's picture slot, which shows the picture kept from the last run until one is saved.
void takeHubSlot(Controller& controller, ScreenContext& context) {
    SpriteRenderer* slot = context.hubPicture.get();
    if (!slot) {
        Log::error("drawing: the hub has no picture slot");
        return;
    }
    controller.draw = slot;
    slot->object().addComponent<HubPicture>()->load(Platform::current().dataFolder().location() /
                                                    HubPicture::FILE_NAME);
}

void buildSheet(Controller& controller, Object* screen) {
    Object* sheet = Object::create("Sheet", screen);
    auto* paper = sheet->addComponent<DrawingSheet>();
    paper->setSortingOrder(kSheetOrder);
    controller.sheet = paper;
    for (int side = 0; side < 2; ++side) {
        Object* tape = kit::spriteObject("Tape", sheet, kTapeArt, kTape[side],
                                         SortingLayers::Foreground, kTapeOrder);
        tape->transform().setLocalRotation(
            glm::angleAxis(glm::radians(side == 0 ? kTapeTurn : -kTapeTurn), Vec3(0, 0, 1)));
    }
}

}  // namespace

Object* buildDrawingScreen(ScreenContext& context) {
    Object* screen = Object::create("Drawing", &context.host);
    // Every finger is heard, so a hand resting on the table does not keep the drawing one out.
    screen->addComponent<TouchHandler>()->multitouch = true;
    AudioSource* strokes = kit::audioSource(*screen, kPencilSound, kStrokeVolume);
    auto* controller = screen->addComponent<Controller>();
    controller->game = &context.game;
    controller->cam = Camera::main();
    controller->audioClipPencil = strokes->clip();
    controller->audioClipEraser = kit::clip(kEraserSound);
    takeHubSlot(*controller, context);

    kit::spriteObject("Background", screen, kBackgroundArt, {0, 0, 0}, SortingLayers::Background);
    buildSheet(*controller, screen);
    controller->limitTopRight = kit::point("LimitTopRight", screen, kAreaTopRight);
    controller->limitBottomLeft = kit::point("LimitBottomLeft", screen, kAreaBottomLeft);
    controller->parentDestructible = kit::point("Lines", screen, {0, 0, 0});

    Object* sounds = Object::create("Sounds", screen);
    AudioSource* paletteSound = kit::audioSource(*Object::create("Palette", sounds), kPaletteSound);
    AudioSource* buttonSound = kit::audioSource(*Object::create("Button", sounds), kButtonSound);
    buildPalette(*controller, screen, paletteSound);

    Ref<Controller> ctl(controller);
    // Saving leaves the screen at once, which would cut a click of its own short: this one plays
    // on an object of its own at the root, which goes when the click is over.
    std::shared_ptr<AudioClip> click = buttonSound->clip();
    pressable("SaveButton", screen, kSaveArt, kSaveButton, kButtonOrder, nullptr, [ctl, click] {
        auto* sound = Object::create("SaveClick")->addComponent<AutoDestroyAudioObject>();
        sound->setAudioSource(click);
        sound->Play();
        if (ctl) ctl->saveDrawFunc();
    });
    pressable("DeleteButton", screen, kDeleteArt, kDeleteButton, kButtonOrder, buttonSound, [ctl] {
        if (ctl) ctl->deleteDraw();
    });

    controller->shineParticles = makeSparkle(screen);
    Object* exit = context.makeExitButton(*screen);
    controller->exitBtn = exit;
    screen->setActive(false);
    return screen;
}
