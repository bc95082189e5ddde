#include "games/insects/InsectsScreen.h"

#include <string>

#include "games/insects/GameControllerInsects.h"
#include "games/insects/Insect.h"
#include "input/TouchHandler.h"
#include "kit/Assets.h"
#include "kit/Fireworks.h"
#include "kit/ItemsGenerator.h"
#include "kit/SceneKit.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

namespace {

using Controller = GameControllerInsects;

// Layout. Draw order: creatures fly in Default; the bottle's front glass, its label and lid are
// in Foreground so caught creatures show inside the glass; the fireworks go over everything but
// UI.
/// Bottle 0 stands at home; bottle 1 waits off screen to the left (the controller reads both).
const Vec3 kBottleHome{0.f, -0.8f, 0.f};
constexpr float kBottleWaitingX = -15.f;
/// Caught creatures keep the scale they had when tapped (spiders 0.6): the inner parent shrinks
/// them to fit and centres their spread (local x -2.5 to 1) in the glass.
const Vec3 kBottleInside{0.35f, -1.2f, 0.f};
constexpr float kBottleInsideScale = 0.5f;
const Vec3 kBottleLid{0.f, 2.1f, 0.f};
// This place and the two below are worked out from the home position, here (-0.55, -0.6). Their
// objects are children of the screen, not of a bottle, so a sliding bottle does not carry them
// along.
const Vec3 kWantedPicture = kBottleHome + Vec3(-0.55f, 0.2f, 0.f);
const Vec3 kTargetNumber = kBottleHome + Vec3(0.65f, 0.2f, 0.f);
const Vec3 kCounter = kBottleHome + Vec3(0.f, -2.6f, 0.f);
constexpr int kTargetFontSize = 72;
constexpr int kCounterFontSize = 60;
const Color kNumberColor = Color::rgba8(90, 40, 20);
/// The play area's edges.
constexpr float kEdgeX = 9.5f;
/// The spider's thread hangs up from its back.
const Vec3 kThread{0.f, 0.44f, 0.f};
const Vec3 kCelebration{0.f, 5.5f, 0.f};
// Back and front can share order 0 because they are in different sorting layers. In Default the
// back stays behind the creatures, which have order 5.
constexpr int kBottleBackOrder = 0;
constexpr int kBottleFrontOrder = 0;
constexpr int kWantedPictureOrder = 1;
constexpr int kBottleLidOrder = 2;
// One below the creature, so the spider's body covers the end of its thread.
constexpr int kThreadOrder = 4;
constexpr int kCreatureOrder = 5;
constexpr int kRocketOrder = 5;
constexpr int kBurstOrder = 6;
constexpr int kCelebrationOrder = 10;
const FireworksArt kFireworks{.rocketOrder = kRocketOrder, .burstOrder = kBurstOrder};

struct CreatureArt {
    const char* name;
    const char* sprite;
    const char* picture;
};
// Indexed by kind, so the spider has to stay at index 2 to match Insect::SPIDER; otherwise the
// thread would be hung on another creature's art.
const CreatureArt kCreatures[3] = {
    {"Ladybug", "art/insects/ladybug", "art/insects/wanted-ladybug"},
    {"Butterfly", "art/insects/butterfly", "art/insects/wanted-butterfly"},
    {"Spider", "art/insects/spider", "art/insects/wanted-spider"},
};

// Builds the template for one kind, which must be 0 to 2 since it indexes kCreatures unchecked.
// The same number is stored as the Insect's id, which keeps id and array index equal.
Object* makeCreature(Object* templates, int kind) {
    const CreatureArt& art = kCreatures[kind];
    Object* creature = kit::spriteObject(art.name, templates, art.sprite, {0, 0, 0},
                                         SortingLayers::Default, kCreatureOrder);
    creature->setTag("Insect");
    // Fitted before the thread is added, so the thread plays no part in the size of the tap area.
    kit::fitBoxCollider(*creature);
    creature->addComponent<Insect>()->id = kind;
    if (kind == Insect::SPIDER) {
        // Child 0: the thread.
        Object* thread = kit::spriteObject("Thread", creature, "art/insects/spider-thread", kThread,
                                           SortingLayers::Default, kThreadOrder, Vec2(0.5f, 0.f));
        thread->setActive(false);
    }
    return creature;
}

// Builds one bottle and enters its three transforms in the controller's arrays at index, which
// must be 0 or 1. The outer object is the one that slides; everything inside is its child and
// travels with it.
Object* makeBottle(Controller& controller, Object* screen, int index) {
    Object* bottle = Object::create("Bottle" + std::to_string(index), screen);
    // Both bottles stand at the same height, y -0.8, so a swap needs movement in x alone.
    bottle->transform().setPosition(index == 0 ? kBottleHome
                                               : Vec3(kBottleWaitingX, kBottleHome.y, 0.f));
    kit::spriteObject("Back", bottle, "art/insects/jar-back", {0, 0, 0}, SortingLayers::Default,
                      kBottleBackOrder);
    Object* inside = Object::create("Inside", bottle);
    inside->transform().setLocalPosition(kBottleInside);
    inside->transform().setLocalScale(Vec3(kBottleInsideScale));
    kit::spriteObject("Front", bottle, "art/insects/jar-front", {0, 0, 0},
                      SortingLayers::Foreground, kBottleFrontOrder);
    kit::spriteObject("Lid", bottle, "art/insects/jar-lid", kBottleLid, SortingLayers::Foreground,
                      kBottleLidOrder);
    // Left empty here: the wanted-kind picture is put under it during play, and so leaves with its
    // bottle.
    Object* picture = Object::create("Target", bottle);

    controller.bottleParent[index] = &bottle->transform();
    controller.bottle[index] = &inside->transform();
    controller.parentTarget[index] = &picture->transform();
    return bottle;
}

TextMesh* makeNumber(const std::string& name, Object* screen, Vec3 position, int size) {
    TextMesh* text = kit::textObject(name, screen, position);
    text->setFontSize(size);
    text->setColor(kNumberColor);
    text->setText("0");
    return text;
}

}  // namespace

Object* buildInsectsScreen(ScreenContext& context) {
    Object* screen = Object::create("Insects", &context.host);
    screen->addComponent<TouchHandler>();
    auto* controller = screen->addComponent<Controller>();
    kit::background(screen, "art/insects/background");

    // What the game copies; never shown itself.
    Object* templates = Object::create("Templates", screen);
    // Switched off before anything is put under it, so no template is ever active on the screen
    // while it is being built.
    templates->setActive(false);
    for (int kind = 0; kind < 3; ++kind) {
        controller->insects[kind] = makeCreature(templates, kind);
        // Order 1 in Foreground puts the picture over the front glass (0) and under the lid (2).
        controller->insectSprites[kind] = kit::spriteObject(
            std::string("Wanted") + kCreatures[kind].name, templates, kCreatures[kind].picture,
            {0, 0, 0}, SortingLayers::Foreground, kWantedPictureOrder);
    }

    makeBottle(*controller, screen, 0);
    makeBottle(*controller, screen, 1);
    controller->targetPos = kit::point("TargetPos", screen, kWantedPicture);
    controller->target = makeNumber("TargetNumber", screen, kTargetNumber, kTargetFontSize);
    controller->counter = makeNumber("Counter", screen, kCounter, kCounterFontSize);

    controller->insectsParent = kit::point("Insects", screen, {0, 0, 0});
    controller->spidersParent = kit::point("Spiders", screen, {0, 0, 0});
    // x1 is the right edge and x2 the left. Insect::update() depends on this, testing creatures
    // that fly right against x1 and the others against x2; swapped, they would be destroyed too
    // early.
    controller->x1 = kit::point("Right", screen, {kEdgeX, 0, 0});
    controller->x2 = kit::point("Left", screen, {-kEdgeX, 0, 0});

    Object* sounds = Object::create("Sounds", screen);
    controller->noClip = kit::audioSource(*Object::create("Tap", sounds), "audio/tap");
    controller->whoosh = kit::audioSource(*Object::create("Whoosh", sounds), "audio/whoosh");

    controller->celebration =
        makeConfetti(screen, "art/insects/confetti", kCelebration, kCelebrationOrder, 0.7f, 1.1f);
    // The generator gets the same switched-off parent for its own templates, so this call has to
    // come after that object is made.
    controller->itemsGenerator = makeFireworksGenerator(screen, templates, kFireworks);
    controller->exitBtn = context.makeExitButton(*screen);
    // Handed back switched off, so nothing of the screen shows until it is activated.
    screen->setActive(false);
    return screen;
}
