#include "games/hamster/HamsterScreen.h"

#include <string>

#include "games/hamster/Food.h"
#include "games/hamster/GameControllerHamster.h"
#include "games/hamster/Hamster.h"
#include "kit/Assets.h"
#include "kit/Fireworks.h"
#include "kit/ItemsGenerator.h"
#include "kit/SceneKit.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/skeleton/SkeletonAnimation.h"

namespace {

using Controller = GameControllerHamster;

// Layout (world units; the widest screen shows y within ±3.85, the narrowest 13.5 units tall).
// Hamsters arrive at y -1 (their feet stand at -1.9); the food waits on the grass below them, in
// front (orders above the hamsters, so a finger takes the food first).
constexpr float kFoodY = -3.f;
const Vec3 kFoodPlaces[3] = {{-5.f, kFoodY, 0.f}, {0.f, kFoodY, 0.f}, {5.f, kFoodY, 0.f}};
const Vec3 kTwoHamsters[2] = {{-2.5f, kFoodY, 0.f}, {2.5f, kFoodY, 0.f}};
/// The board the food rests on (its top), and the walls and ceiling just past the edges of the
/// tallest view that keep thrown food on screen however hard it is flung.
constexpr float kFloorTop = -3.58f;
constexpr float kWallX = 9.f;
constexpr float kCeilingY = 7.f;
/// The mouth point in the head bone's frame, and how near a drop must land.
const Vec3 kMouth{0.f, -0.3f, 0.f};
constexpr float kMouthRadius = 0.65f;
const Vec3 kCelebration{0.f, 5.5f, 0.f};
constexpr float kConfettiSize[2] = {0.5f, 0.8f};
constexpr int kHamsterOrder = 5;
/// Where the hamsters look before any finger has touched the screen, and how far their pupils
/// may turn.
const Vec3 kGazeRest{0.f, -1.f, 0.f};
constexpr float kEyeTravel = 0.06f;
constexpr int kFoodOrder = 10;
constexpr int kCrumbsOrder = 2;
constexpr int kRocketOrder = 5;
constexpr int kBurstOrder = 6;
constexpr int kCelebrationOrder = 10;

// Assets.
const char* const kBackground = "art/hamster/background";
const char* const kSkeleton = "skeletons/hamster/hamster";
const char* const kFoodArt[] = {"art/hamster/food-cheese", "art/hamster/food-apple",
                                "art/hamster/food-seed", "art/hamster/food-broccoli"};
const char* const kCrumb = "art/hamster/crumb";
const char* const kConfetti = "art/hamster/confetti";
const char* const kBite = "audio/hamster/bite";
const char* const kChew = "audio/hamster/chew";
const char* const kLaughPrefix = "audio/hamster/laugh-";
const char* const kTake = "audio/hamster/take";
const char* const kDrop = "audio/hamster/drop";
const FireworksArt kFireworks{.rocketOrder = kRocketOrder, .burstOrder = kBurstOrder};

/// The standing skeleton's bones as objects, so the mouth sits where the head is: the mouth is
/// child 5 of the head, which is the fourth first child below the skeleton's object.
struct BonePoint {
    const char* name;
    Vec3 at;
};
const BonePoint kBoneChain[4] = {{"root", {0.f, 0.f, 0.f}},
                                 {"hip", {0.f, -0.4f, 0.f}},
                                 {"body", {0.f, 0.7f, 0.f}},
                                 {"head", {0.f, 1.1f, 0.f}}};
const BonePoint kHeadPoints[5] = {{"EarLeft", {-0.55f, 0.55f, 0.f}},
                                  {"EarRight", {0.55f, 0.55f, 0.f}},
                                  {"EyeLeft", {-0.3f, 0.1f, 0.f}},
                                  {"EyeRight", {0.3f, 0.1f, 0.f}},
                                  {"Nose", {0.f, -0.1f, 0.f}}};

Object* makeSkeletonChild(const char* name, Object* hamster, const char* animation,
                          const Ref<Transform>& gaze) {
    Object* child = Object::create(name, hamster);
    auto* skeleton = child->addComponent<SkeletonAnimation>(kit::file(kSkeleton), animation, true);
    skeleton->setSortingOrder(kHamsterOrder);
    kit::lookAt(*skeleton, gaze, kEyeTravel);
    return child;
}

ParticleSystem* makeCrumbs(Object* templates) {
    ParticleSystem* particles =
        kit::particleObject("Migajas", templates, kCrumb, SortingLayers::Foreground, kCrumbsOrder);
    ParticleSystem::Settings& s = particles->settings();
    s.duration = 1.f;
    s.looping = true;
    s.playOnAwake = false;
    s.rateOverTime = 14;
    s.startLifetime = {0.5f, 0.9f};
    s.startSpeed = {1.f, 2.2f};
    s.startSize = {0.12f, 0.22f};
    s.startRotation = {0.f, 360.f};
    s.gravityModifier = 0.35f;
    s.direction = -90;
    s.spread = 150;
    s.radius = 0.15f;
    s.colorEnd = Color(1, 1, 1, 0);
    return particles;
}

Object* makeHamster(Object* templates, ParticleSystem* crumbs, const Ref<Transform>& gaze) {
    Object* hamster = Object::create("Hamster", templates);
    hamster->setActive(false);  // copies are set up, then activated
    auto* source = hamster->addComponent<AudioSource>();
    source->setPlayOnAwake(false);
    auto* component = hamster->addComponent<Hamster>();
    component->audioClipBite = kit::clip(kBite);
    component->audioClipChew = kit::clip(kChew);
    for (std::size_t k = 1; k <= Hamster::LAUGHS; ++k)
        component->audioClipLaugh.push_back(kit::clip(kLaughPrefix + std::to_string(k)));
    component->migajas = crumbs;

    // Child 0 stands and eats, child 1 runs; each shows only while it is the one in use.
    Object* standing = makeSkeletonChild("Standing", hamster, "iddle-happy", gaze);
    standing->setActive(false);
    makeSkeletonChild("Running", hamster, "running", gaze);

    Object* bone = standing;
    for (const BonePoint& b : kBoneChain) bone = &kit::point(b.name, bone, b.at)->object();
    for (const BonePoint& p : kHeadPoints) kit::point(p.name, bone, p.at);
    Object* mouth = &kit::point("Mouth", bone, kMouth)->object();
    auto* circle = mouth->addComponent<CircleCollider2D>();
    circle->setRadius(kMouthRadius);
    circle->setIsTrigger(true);  // food passes through it; drops are tested against it
    return hamster;
}

Object* makeFood(Object* templates) {
    Object* piece = kit::spriteObject("Food", templates, kFoodArt[0], {0, 0, 0},
                                      SortingLayers::Default, kFoodOrder);
    piece->setTag("Food");
    piece->addComponent<Rigidbody2D>();
    auto* source = piece->addComponent<AudioSource>();
    source->setPlayOnAwake(false);
    auto* food = piece->addComponent<Food>();
    // Inside the walls, on the board: carried food never leaves the stage.
    food->area = Bounds::fromMinMax({-kWallX, kFloorTop, 0.f}, {kWallX, kCeilingY, 0.f});
    food->audioClipTake = kit::clip(kTake);
    food->audioClipDrop = kit::clip(kDrop);
    return piece;
}

/// A static box: the board, the side walls and the ceiling.
void makeBound(const char* name, Object* screen, Vec3 centre, Vec2 size) {
    Object* o = Object::create(name, screen);
    o->transform().setLocalPosition(centre);
    o->addComponent<BoxCollider2D>()->setSize(size);
}

}  // namespace

Object* buildHamsterScreen(ScreenContext& context) {
    Object* screen = Object::create("Hamster", &context.host);
    auto* controller = screen->addComponent<Controller>();
    kit::spriteObject("Background", screen, kBackground, {0, 0, 0}, SortingLayers::Background);
    makeBound("Board", screen, {0.f, kFloorTop - 1.f, 0.f}, {2.f * kWallX + 2.f, 2.f});
    const float wallHeight = kCeilingY - kFloorTop + 2.f;
    const float wallY = (kCeilingY + kFloorTop) / 2.f;
    makeBound("WallLeft", screen, {-kWallX - 0.5f, wallY, 0.f}, {1.f, wallHeight});
    makeBound("WallRight", screen, {kWallX + 0.5f, wallY, 0.f}, {1.f, wallHeight});
    makeBound("Ceiling", screen, {0.f, kCeilingY + 1.f, 0.f}, {2.f * kWallX + 2.f, 2.f});

    // What the game copies; never shown itself.
    Object* templates = Object::create("Templates", screen);
    templates->setActive(false);
    ParticleSystem* crumbs = makeCrumbs(templates);
    // Every hamster's eyes follow the last finger on the screen (the food it is offered).
    const Ref<Transform> gaze = kit::fingerPoint(screen, kGazeRest);
    controller->hamster = makeHamster(templates, crumbs, gaze);
    controller->food = makeFood(templates)->getComponent<Food>();
    for (const char* art : kFoodArt) controller->foodSprites.push_back(kit::sprite(art));

    for (int i = 0; i < 3; ++i)
        controller->positions[i] =
            kit::point("FoodPlace" + std::to_string(i), screen, kFoodPlaces[i]);
    for (int i = 0; i < 2; ++i)
        controller->positions2[i] =
            kit::point("TwoHamsters" + std::to_string(i), screen, kTwoHamsters[i]);
    controller->hamsterParent = kit::point("Hamsters", screen, {0, 0, 0});
    controller->migajasParent = kit::point("Migajas", screen, {0, 0, 0});

    controller->celebration = makeConfetti(screen, kConfetti, kCelebration, kCelebrationOrder,
                                           kConfettiSize[0], kConfettiSize[1]);
    controller->itemsGenerator = makeFireworksGenerator(screen, templates, kFireworks);
    controller->exitBtn = context.makeExitButton(*screen);
    // Still tapped, but no ledge for thrown food to come to rest on at the top of the view.
    for (Collider2D* c : controller->exitBtn->getComponents<Collider2D>()) c->setIsTrigger(true);
    screen->setActive(false);
    return screen;
}
