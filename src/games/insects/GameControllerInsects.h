#pragma once
// The insect catching game. A creature comes every 2 s: insects of kinds 0 and 1 cross
// the screen, spiders (kind 2) drop from the top. Tapping one pulses it; tapping one of the wanted
// kind puts it into the bottle in use. A full bottle slides out to the right while the other one
// slides in from the left (touches are ignored meanwhile); every third full bottle is celebrated
// with particles and six fireworks.
//
// Scene set-up it relies on: a TouchHandler on the controller's own object; three entries in
// `insects` and `insectSprites` with each template's Insect::id equal to its index, the spider's
// child 0 being its thread; two entries in `bottleParent`, `bottle` and `parentTarget`, bottle 0
// at its home x and bottle 1 at its waiting x off screen to the left (read when the controller
// wakes). Touches arrive in world coordinates.
#include <array>

#include "app/MinigameBaseController.h"
#include "platform/physics/RaycastHit2D.h"

class AudioSource;
class Insect;
class ItemsGenerator;
class ParticleSystem;
class TextMesh;
class TouchHandler;

class GameControllerInsects : public MinigameBaseController {
private:
    Ref<TouchHandler> touchHandler;
    RaycastHit2D touchOn;
    /// The wanted kind.
    int idTarget = 0;
    /// How many creatures the bottle in use needs.
    int numberTarget = 0;
    /// Creatures in the bottle in use.
    int insectCounter = 0;

public:
    /// Creature templates by kind.
    std::array<Ref<Object>, 3> insects;
    /// Wanted-kind picture templates by kind.
    std::array<Ref<Object>, 3> insectSprites;
    /// The two bottles, the objects that slide.
    std::array<Ref<Transform>, 2> bottleParent;
    /// Inside each bottle: the parent of the caught creatures.
    std::array<Ref<Transform>, 2> bottle;
    /// For each bottle: the parent of its wanted-kind picture.
    std::array<Ref<Transform>, 2> parentTarget;
    Ref<Transform> insectsParent;
    Ref<Transform> spidersParent;
    /// Its x is the right edge of the play area.
    Ref<Transform> x1;
    /// Its x is the left edge.
    Ref<Transform> x2;
    Ref<ParticleSystem> celebration;

private:
    /// Full bottles since the game started or since the last celebration.
    int bottlesCounter = 0;

public:
    /// Shows numberTarget.
    Ref<TextMesh> target;
    /// Shows insectCounter.
    Ref<TextMesh> counter;

private:
    /// The bottle in use (0 or 1).
    int bottleId = 0;

public:
    Ref<Object> exitBtn;
    /// Tapping a creature.
    Ref<AudioSource> noClip;
    /// A full bottle leaving.
    Ref<AudioSource> whoosh;
    Ref<ItemsGenerator> itemsGenerator;
    /// Where the wanted-kind picture goes (world).
    Ref<Transform> targetPos;

private:
    /// The kind of the next creature.
    int id = 0;
    /// World x of the bottle in use, and of the one waiting for its turn.
    float homeX = 0.f;
    float waitingX = 0.f;

public:
    void awake() override;
    void start() override;

    void Init() override;
    void Restart() override {}
    void Exit() override;

    void onTouchBegan(int touchFingerId, Vec2 touchPosition);
    void onTouchMoved(int touchFingerId, Vec2 touchPosition);
    void onTouchEnded(int touchFingerId, Vec2 touchPosition);

    /// Draws a new wanted kind and shows its picture on the bottle in use.
    void getTarget();
    /// Destroys every free creature.
    void destroyInsects();

private:
    /// A creature now, then one every 2 s, until stopped.
    Sequence generateInsects();
    /// Swaps the full bottle for the empty one, and again while the one that came in was filled
    /// on its way; then a new wanted kind and creatures again.
    Sequence finishBottle();
    /// One swap: the full bottle out to the right, the empty one in from the left, touches on.
    Sequence swapBottles();

    Insect* spawnSpider();
    Insect* spawnInsect();
    void catchCreature(Insect& creature);
    static void show(TextMesh* text, int value);
    static void destroyChildren(Transform* parent);
};
