#include "games/instruments/InstrumentsScreen.h"

#include <algorithm>
#include <string>

#include "games/instruments/GameControllerInstruments.h"
#include "games/instruments/InstrumentKey.h"
#include "input/TouchEvent.h"
#include "input/TouchGameObject.h"
#include "input/TouchHandler.h"
#include "kit/Assets.h"
#include "kit/SceneKit.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/skeleton/SkeletonAnimation.h"

namespace {

using Controller = GameControllerInstruments;

// Layout. The princess and the instruments share the stage's frame; the instruments are drawn in
// front of her (orders above hers).
const Vec3 kStage{-2.2f, -3.2f, 0.f};
/// The princess is 5.75 units tall at scale 1.
constexpr float kStageScale = 1.1f;
constexpr int kPrincessOrder = 5;
/// Her eyes, above the stage's origin at scale 1, look at the last finger; how far they may turn.
constexpr float kEyeHeight = 4.15f;
constexpr float kEyeTravel = 0.06f;
constexpr int kInstrumentOrder = 10;
constexpr int kDrumPadOrder = 11;
constexpr int kStringOrder = 12;
const Vec3 kGuitar{0.3f, 1.45f, 0.f};
constexpr float kGuitarTilt = 12.f;
/// Strings top (1) to bottom (6), evenly spaced about the guitar's middle.
constexpr int kStrings = 6;
constexpr float kStringSpacing = 0.26f;
const Vec3 kSoundHole{-0.45f, 0.f, 0.f};
/// Left and right maraca and their balls (where the notes start); handles pivot near the foot.
const Vec3 kMaraca[2] = {{-1.7f, 2.35f, 0.f}, {1.7f, 2.35f, 0.f}};
const Vec2 kMaracaPivot{0.5f, 0.173f};
const Vec3 kMaracaBall{0.f, 1.3f, 0.f};
const Vec3 kDrum{0.f, 0.9f, 0.f};
const Vec3 kDrumPad[2] = {{-1.1f, 0.9f, 0.f}, {1.1f, 0.9f, 0.f}};
const Vec3 kDrumPadScale{0.8f, 0.8f, 1.f};
/// Each pad answers over its half of the drum, body included, with this gap (drum units)
/// between the halves.
constexpr float kDrumPadGap = 0.2f;
/// The two icon slots side by side on the right (the controller tells them apart by x); each
/// icon is built at its offset from a slot (the icons differ in shape).
const Vec3 kSlots[2] = {{3.7f, 0.2f, 0.f}, {6.5f, 0.2f, 0.f}};
const Vec3 kIconOffset[3] = {{0.f, 0.85f, 0.f}, {0.f, 0.f, 0.f}, {0.f, -0.35f, 0.f}};
constexpr int kIconOrder = 0;

const char* const kSideNames[2] = {"Left", "Right"};

ParticleSystem* makeMusicParticles(Object* screen) {
    ParticleSystem* particles = kit::particleObject(
        "MusicParticles", screen, "art/instruments/music-note", SortingLayers::Foreground);
    ParticleSystem::Settings& s = particles->settings();
    s.duration = 0.2f;
    s.looping = false;
    s.playOnAwake = false;
    s.rateOverTime = 0;
    s.bursts = {{0.f, 5, 7}};
    s.startLifetime = {1.f, 1.4f};
    s.startSpeed = {1.5f, 3.f};
    s.startSize = {1.1f, 1.5f};
    s.startRotation = {-25.f, 25.f};
    s.gravityModifier = -0.05f;
    s.direction = 90;
    s.spread = 110;
    s.radius = 0.2f;
    s.sizeEnd = 0.6f;
    s.startColor = Color::rgba8(255, 230, 120);
    s.colorEnd = Color(1, 1, 1, 0);
    return particles;
}

/// The six strings across the guitar, top (1) to bottom (6), each with its own note.
void buildStrings(Object* guitar, ParticleSystem* particles) {
    // The strings hear every finger, and only while the screen is active: the handler sits in it.
    Object* touchObject = Object::create("StringsTouch", guitar->parent());
    auto* handler = touchObject->addComponent<TouchHandler>();
    handler->multitouch = true;

    const Ref<Transform> soundHole = kit::point("SoundHole", guitar, kSoundHole);
    for (int i = 0; i < kStrings; ++i) {
        const std::string n = std::to_string(i + 1);
        const float y = kStringSpacing * (float(kStrings - 1) / 2.f - float(i));
        Object* string =
            kit::spriteObject("GuitarString" + n, guitar, "art/instruments/guitar-string-" + n,
                              {0, y, 0}, SortingLayers::Default, kStringOrder);
        // A finger needs more than the drawn line: the boxes meet, so a strum misses none.
        BoxCollider2D* box = kit::fitBoxCollider(*string);
        box->setSize({box->size().x, kStringSpacing});
        kit::audioSource(*string, "audio/guitar-string-" + n);
        auto* key = string->addComponent<InstrumentKey>();
        key->touchHandler = handler;
        key->particles = particles;
        key->guitar = soundHole;
        key->colorOnTouch = Color::rgba8(255, 240, 160);
    }
}

/// Children 0 (left) and 1 (right) of an instrument; a press on either plays its side.
Object* playableSide(Object* instrument, Controller& controller, int side, const std::string& art,
                     Vec2 pivot, Vec3 localPosition, int order) {
    Object* part =
        kit::spriteObject(kSideNames[side] + std::string("-") + instrument->name(), instrument, art,
                          localPosition, SortingLayers::Default, order, pivot);
    kit::fitBoxCollider(*part);
    Ref<Controller> ctl(&controller);
    part->addComponent<TouchGameObject>()->onTouched.add([ctl, side] {
        if (ctl) ctl->playInstrument(side);
    });
    return part;
}

/// A pad's collider over its side's half of the drum (pad and body), a gap from the other half.
void coverDrumHalf(Object& pad, const Object& drum, int side) {
    const auto* drumRenderer = drum.getComponent<SpriteRenderer>();
    auto* box = pad.getComponent<BoxCollider2D>();
    if (!drumRenderer || !drumRenderer->sprite() || !box) return;
    const Vec2 half = drumRenderer->sprite()->size() * 0.5f;
    const Vec2 pivotOffset = (Vec2(0.5f) - drumRenderer->sprite()->pivot()) * half * 2.f;
    // The side's half in the drum's frame, grown to the pad's own top if it stands out.
    const float sign = side == 0 ? -1.f : 1.f;
    const Vec2 padCentre{kDrumPad[side].x, kDrumPad[side].y};
    const Vec2 padHalf = box->size() * Vec2(kDrumPadScale) * 0.5f;
    const float inner = pivotOffset.x + sign * kDrumPadGap * 0.5f;
    const float outer = pivotOffset.x + sign * half.x;
    const float bottom = pivotOffset.y - half.y;
    const float top = std::max(pivotOffset.y + half.y, padCentre.y + padHalf.y);
    const Vec2 lo{std::min(inner, outer), bottom}, hi{std::max(inner, outer), top};
    // Back into the pad's own frame.
    const Vec2 scale(kDrumPadScale);
    box->setSize((hi - lo) / scale);
    box->setOffset(((lo + hi) * 0.5f - padCentre) / scale);
}

}  // namespace

Object* buildInstrumentsScreen(ScreenContext& context) {
    Object* screen = Object::create("Instruments", &context.host);
    auto* controller = screen->addComponent<Controller>();
    kit::audioSource(*screen, "audio/maraca-left");
    kit::background(screen, "art/instruments/background");

    // The princess and what she holds share one frame, so her hands meet the instruments.
    Object* stage = Object::create("Stage", screen);
    stage->transform().setLocalPosition(kStage);
    stage->transform().setLocalScale(Vec3(kStageScale, kStageScale, 1));

    Object* princess = Object::create("Princess", stage);
    auto* skeleton = princess->addComponent<SkeletonAnimation>(
        kit::file("skeletons/princess/princess"), "idle-guitar", true);
    skeleton->setSortingOrder(kPrincessOrder);
    controller->princess = skeleton;
    kit::lookAt(*skeleton,
                kit::fingerPoint(screen, kStage + Vec3(0.f, kEyeHeight * kStageScale, 0.f)),
                kEyeTravel);

    ParticleSystem* particles = makeMusicParticles(screen);
    controller->musicParticles = particles;

    Object* guitar = kit::spriteObject("Guitar", stage, "art/instruments/guitar", kGuitar,
                                       SortingLayers::Default, kInstrumentOrder);
    guitar->transform().setLocalEulerAngles({0, 0, kGuitarTilt});
    buildStrings(guitar, particles);

    Object* maracas = Object::create("Maracas", stage);
    for (int side = 0; side < 2; ++side) {
        const char* art =
            side == 0 ? "art/instruments/maraca-left" : "art/instruments/maraca-right";
        Object* maraca = playableSide(maracas, *controller, side, art, kMaracaPivot, kMaraca[side],
                                      kInstrumentOrder);
        controller->maracas[side] = kit::point("Ball", maraca, kMaracaBall);
    }

    Object* drum = kit::spriteObject("Drum", stage, "art/instruments/drum", kDrum,
                                     SortingLayers::Default, kInstrumentOrder);
    for (int side = 0; side < 2; ++side) {
        const char* art =
            side == 0 ? "art/instruments/drum-pad-left" : "art/instruments/drum-pad-right";
        Object* pad =
            playableSide(drum, *controller, side, art, Vec2(0.5f), kDrumPad[side], kDrumPadOrder);
        pad->transform().setLocalScale(kDrumPadScale);
        coverDrumHalf(*pad, *drum, side);
        controller->drums[side] = Ref<Transform>(&pad->transform());
    }

    controller->instruments = {guitar->ref(), maracas->ref(), drum->ref()};
    for (Object* instrument : {guitar, maracas, drum}) instrument->setActive(false);
    controller->audioClipMaraca = {kit::clip("audio/maraca-left"), kit::clip("audio/maraca-right")};
    controller->audioClipDrum = {kit::clip("audio/drum-left"), kit::clip("audio/drum-right")};

    controller->pos = {kit::point("Slot0", screen, kSlots[0]),
                       kit::point("Slot1", screen, kSlots[1])};
    const char* const iconNames[3] = {"guitar", "maracas", "drum"};
    Ref<Controller> ctl(controller);
    for (int i = 0; i < 3; ++i) {
        Object* icon =
            kit::spriteObject(std::string("InstrumentIcon-") + iconNames[i], screen,
                              std::string("art/instruments/icon-") + iconNames[i],
                              kSlots[0] + kIconOffset[i], SortingLayers::Foreground, kIconOrder);
        kit::button(*icon).onTouchClick.add([ctl, i] {
            if (ctl) ctl->changeInstrument(i);
        });
        icon->setActive(false);
        controller->instrumentIcons[i] = Ref<Transform>(&icon->transform());
    }

    controller->exitBtn = context.makeExitButton(*screen);
    screen->setActive(false);
    return screen;
}
