/*
 * Builds the whole hammering screen as one object tree and hands its parts to the controller,
 * which runs the game from then on. The small helpers each make one piece, and the three particle
 * effects start from the same base settings. Some steps depend on order: the boards must become
 * children 0 and 1 of their parent, and the nail template must exist before the nail area is
 * measured, because the area's margins come from the nail's sprite. The collider offsets, the
 * hammer's pivot and its face offset describe one shared geometry, so check the others when
 * changing one.
 */
#include "games/toolbox/ToolboxScreen.h"

#include <string>

#include "app/Game.h"
#include "games/toolbox/GameControllerToolBox.h"
#include "input/TouchEvent.h"
#include "input/TouchHandler.h"
#include "kit/Assets.h"
#include "kit/SceneKit.h"
#include "kit/View.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace {

using Controller = GameControllerToolBox;

// Layout. The wall shows only in the gap while the boards slide; the boards cover the tallest
// view. Nails stay within the height every aspect shows (21:9 keeps y within ±3.85), right of the
// hammer's resting place; their top margin leaves room for the raised hammer.
const char* const kWallArt = "art/toolbox/wall";
const char* const kBoardArt = "art/toolbox/board";
const char* const kNailArt[4] = {"art/toolbox/nail-1", "art/toolbox/nail-2", "art/toolbox/nail-3",
                                 "art/toolbox/nail-4"};
const char* const kHammerArt = "art/toolbox/hammer";
const char* const kSparkArt = "art/toolbox/spark";
const char* const kPuffArt = "art/toolbox/puff";
const char* const kStarArt = "art/toolbox/star";
const char* const kNailHitClip = "audio/toolbox/nail-hit";
const char* const kWoodHitClip = "audio/toolbox/wood-hit";
const char* const kFlushClip = "audio/celebration";

const Vec3 kBoardInPlay{0.f, 0.f, 0.f};
const Vec3 kBoardWaiting{0.f, -15.f, 0.f};
constexpr float kReachHalfHeight = kit::view::kSafeHalfHeight;
constexpr float kHalfWidth = kit::view::kWidth * 0.5f;
// At rest the hammer's face is at x = -7.8 + 1.94 = -5.86, so a nail centred on this edge stands
// 1.26 to the right of it.
constexpr float kNailAreaLeft = -4.6f;
/// Each stage's collider sits where the hammer's face meets that stage's head (stage 1 is
/// offset: the controller adds the difference); its box covers the whole nail, a finger's size.
const Vec3 kStageCollider[4] = {
    {0.33f, 0.19f, 0.f}, {0.f, 0.32f, 0.f}, {0.f, -0.01f, 0.f}, {0.f, -0.27f, 0.f}};
const Vec2 kNailBox{1.2f, 1.4f};
/// The hammer rests at the left, its grip at the pivot; its face is (1.94, 2.6) from there.
const Vec3 kHammerRest{-7.8f, -3.4f, 0.f};
const Vec2 kHammerPivot{0.12f, 0.0789f};
const Vec3 kHammerFace{1.94f, 2.6f, 0.f};
// The board's order counts within the Background layer. The four below count within Foreground, so
// smoke (4) lies behind the hammer (5) and sparks (6) in front of it.
constexpr int kBoardOrder = 1;
constexpr int kSmokeOrder = 4;
constexpr int kHammerOrder = 5;
constexpr int kFireOrder = 6;
constexpr int kCelebrateOrder = 10;

/// Four stages, stage 1 shown; each stage's collider named after its number.
Object* makeNail(Object* templates) {
    Object* root = Object::create("Nail", templates);
    for (int k = 0; k < 4; ++k) {
        const std::string stage = std::to_string(k + 1);
        Object* s = kit::spriteObject("Stage" + stage, root, kNailArt[k], {0, 0, 0});
        Object* collider = Object::create("Nail" + stage, s);
        // The controller finds a nail by this tag and reads the stage from the digits in the name,
        // so "Nail3" means stage 3 and the name may hold no other digits.
        collider->setTag("Nail");
        collider->transform().setLocalPosition(kStageCollider[k]);
        auto* box = collider->addComponent<BoxCollider2D>();
        box->setSize(kNailBox);
        // Undoes the collider's own displacement, so the box is centred on the stage sprite's
        // origin while the collider's position still marks the strike point. For stage 2, position
        // y is 0.32 and offset y is -0.32, which gives 0.
        box->setOffset(-Vec2(kStageCollider[k]));
        // Each collider is a child of its stage, so switching a stage off also takes its collider
        // out of play, and only the visible stage can be hit.
        s->setActive(k == 0);
    }
    return root;
}

// Nails go under a point that is itself a child of the board, so they travel with it when the
// boards slide.
Object* makeBoard(Controller& controller, Object* boards, int n) {
    Object* b = kit::spriteObject("Board" + std::to_string(n), boards, kBoardArt,
                                  n == 0 ? kBoardInPlay : kBoardWaiting, SortingLayers::Background,
                                  kBoardOrder);
    controller.nailsParent[static_cast<std::size_t>(n)] = kit::point("Nails", b, {0, 0, 0});
    return b;
}

// Base for every effect: with no continuous rate and no start on awake, nothing is emitted until
// the controller plays it, and then only the bursts its caller adds. Particles fade out through
// the transparent end colour.
ParticleSystem* makeBurst(const std::string& name, Object* parent, const char* art, int order) {
    ParticleSystem* p = kit::particleObject(name, parent, art, SortingLayers::Foreground, order);
    ParticleSystem::Settings& s = p->settings();
    s.looping = false;
    s.playOnAwake = false;
    s.rateOverTime = 0;
    s.spread = 360;
    s.colorEnd = Color(1, 1, 1, 0);
    return p;
}

// As a child of the hammer placed at its face, the effect follows each swing and needs no
// positioning at the strike.
ParticleSystem* makeFire(Object* hammer) {
    ParticleSystem* p = makeBurst("Fire", hammer, kSparkArt, kFireOrder);
    p->transform().setLocalPosition(kHammerFace);
    ParticleSystem::Settings& s = p->settings();
    s.duration = 0.2f;
    s.bursts = {{0.f, 12, 16}};
    s.startLifetime = {0.25f, 0.4f};
    s.startSpeed = {2.f, 4.f};
    s.startSize = {0.25f, 0.45f};
    s.gravityModifier = 0.3f;
    s.startColor = Color::rgba8(255, 200, 80);
    s.sizeEnd = 0.4f;
    return p;
}

ParticleSystem* makeSmoke(Object* hammer) {
    ParticleSystem* p = makeBurst("Smoke", hammer, kPuffArt, kSmokeOrder);
    p->transform().setLocalPosition(kHammerFace);
    ParticleSystem::Settings& s = p->settings();
    s.duration = 0.2f;
    s.bursts = {{0.f, 6, 8}};
    s.startLifetime = {0.5f, 0.8f};
    s.startSpeed = {0.5f, 1.2f};
    s.startSize = {0.4f, 0.7f};
    s.startRotation = {0.f, 360.f};
    s.gravityModifier = -0.02f;
    s.direction = 90;
    // Replaces the full circle set by makeBurst, so this has to come after that call.
    s.spread = 160;
    s.radius = 0.2f;
    s.sizeEnd = 1.6f;
    s.startColor = Color::rgba8(215, 200, 180);
    return p;
}

// Hangs from the screen and not from the hammer, because it is shown at the finger, wherever the
// hammer is.
ParticleSystem* makeCelebrate(Object* screen) {
    ParticleSystem* p = makeBurst("Celebrate", screen, kStarArt, kCelebrateOrder);
    ParticleSystem::Settings& s = p->settings();
    s.duration = 0.3f;
    s.bursts = {{0.f, 16, 20}};
    s.startLifetime = {0.8f, 1.2f};
    s.startSpeed = {2.f, 4.f};
    s.startSize = {0.3f, 0.5f};
    s.startRotation = {0.f, 360.f};
    s.gravityModifier = 0.3f;
    return p;
}

}  // namespace

Object* buildToolboxScreen(ScreenContext& context) {
    Object* screen = Object::create("Toolbox", &context.host);
    screen->addComponent<TouchHandler>();
    auto* controller = screen->addComponent<Controller>();
    controller->game = &context.game;
    kit::background(screen, kWallArt);

    Object* boards = Object::create("Boards", screen);
    makeBoard(*controller, boards, 0);
    makeBoard(*controller, boards, 1);
    controller->background = boards->ref();

    // What the game copies; never shown itself.
    Object* templates = Object::create("Templates", screen);
    // Switched off before the nail is built beneath it. The nail's own active flag stays on; only
    // this parent keeps it hidden.
    templates->setActive(false);
    Object* nail = makeNail(templates);
    controller->nail = nail->ref();

    Vec2 nailSize{0.f};
    // Without a sprite the size stays zero and the nail area simply reaches the bare edges of the
    // safe view, with no margins.
    if (auto* r = nail->child(0)->getComponent<SpriteRenderer>(); r && r->sprite())
        nailSize = r->sprite()->size();
    // The margins keep a nail's art inside the view. For a nail 1.1 high, the bottom limit rises
    // by 0.55 and the top one drops by 1.1 / 0.55 = 2, the larger gap being for the raised hammer.
    controller->limitBottomLeft = kit::point(
        "LimitBottomLeft", screen, {kNailAreaLeft, -kReachHalfHeight + nailSize.y * 0.5f, 0.f});
    controller->limitTopRight =
        kit::point("LimitTopRight", screen,
                   {kHalfWidth - nailSize.x * 0.5f, kReachHalfHeight - nailSize.y / 0.55f, 0.f});

    Object* hammer = kit::spriteObject("Hammer", screen, kHammerArt, kHammerRest,
                                       SortingLayers::Foreground, kHammerOrder, kHammerPivot);
    controller->hammer = Ref<Transform>(&hammer->transform());
    controller->fire = makeFire(hammer);
    controller->smoke = makeSmoke(hammer);
    controller->celebrate = makeCelebrate(screen);

    // Strikes and the flush celebration have separate sources. Both strike clips share the first
    // one, which merely starts out with the nail clip.
    Object* sounds = Object::create("Sounds", screen);
    controller->audio = kit::audioSource(*Object::create("Strike", sounds), kNailHitClip);
    controller->effect = kit::audioSource(*Object::create("Flush", sounds), kFlushClip);
    controller->audioClipNailHit = kit::clip(kNailHitClip);
    controller->audioClipWoodHit = kit::clip(kWoodHitClip);

    // The controller takes the exit's press itself, so a strike or a board change blocks it too.
    Object* exit = context.makeExitButton(*screen);
    exit->setTag("Button");
    if (auto* click = exit->getComponent<TouchEvent>()) Object::destroy(click);
    controller->exitBtn = exit->ref();
    // Handed back hidden, with everything already wired; it appears only when something activates
    // it.
    screen->setActive(false);
    return screen;
}
