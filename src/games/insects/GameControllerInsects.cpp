#include "games/insects/GameControllerInsects.h"

#include <string>

#include "games/insects/Insect.h"
#include "input/TouchHandler.h"
#include "kit/ItemsGenerator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"
#include "platform/tween/Tween.h"

namespace {
constexpr int kMaxFreeSpiders = 5;
constexpr float kSpiderSpacing = 1.5f;
constexpr float kSpiderTop = 8.f;
/// Where a full bottle leaves to, off screen to the right.
constexpr float kBottleGone = 15.f;

void setX(Transform& t, float x) {
    const Vec3 p = t.position();
    t.setPosition({x, p.y, 0.f});
}
}  // namespace

void GameControllerInsects::awake() {
    // The bottles stand as the scene built them: bottle 0 at home, bottle 1 waiting.
    if (bottleParent[0]) homeX = bottleParent[0]->position().x;
    if (bottleParent[1]) waitingX = bottleParent[1]->position().x;
}

void GameControllerInsects::start() {
    touchHandler = getComponent<TouchHandler>();
    if (!touchHandler) return;
    touchHandler->touchBegan.add(this, &GameControllerInsects::onTouchBegan);
    touchHandler->touchMoved.add(this, &GameControllerInsects::onTouchMoved);
    touchHandler->touchEnded.add(this, &GameControllerInsects::onTouchEnded);
}

void GameControllerInsects::Init() {
    object().setActive(true);
    if (exitBtn) exitBtn->setActive(true);
    if (target) target->object().setActive(true);
    if (counter) counter->object().setActive(true);
    // 1 to 4 for the first bottle; swapBottles asks for only 1 or 2 from the later ones.
    numberTarget = Random::range(1, 5);
    show(target.get(), numberTarget);
    insectCounter = 0;
    bottleId = 0;
    bottlesCounter = 0;
    show(counter.get(), 0);
    // Comes after bottleId is reset, since it fills that bottle's picture, and before the release,
    // which reads idTarget.
    getTarget();
    startSequence("generateInsects", generateInsects());
}

void GameControllerInsects::Exit() {
    if (exitBtn) exitBtn->setActive(false);
    destroyInsects();
    for (int b = 0; b < 2; ++b) {
        destroyChildren(parentTarget[b].get());
        destroyChildren(bottle[b].get());
    }
    // The game may be left in mid-swap: the slides have to be dead before the positions are set,
    // or they would carry the bottles on.
    for (int b = 0; b < 2; ++b) {
        if (bottleParent[b]) tween::kill(bottleParent[b]);
    }
    if (bottleParent[0]) setX(*bottleParent[0], homeX);
    if (bottleParent[1]) setX(*bottleParent[1], waitingX);
    // A celebration under way ends here: inactive, it would only pause and go on at the next Init.
    if (celebration) {
        celebration->stop();
        celebration->clear();
    }
    if (itemsGenerator) itemsGenerator->reset();
    if (touchHandler) touchHandler->setEnabled(true);
    object().setActive(false);
}

void GameControllerInsects::onTouchBegan(int, Vec2 touchPosition) {
    // A ray of no length tests just the touched point. The hit is kept in touchOn because
    // catchCreature switches off its collider.
    touchOn = Physics2D::raycast(touchPosition, Vec2(0.f));
    if (!touchOn || !touchOn.object || !touchOn.object->compareTag("Insect")) return;
    Insect* creature = touchOn.object->getComponent<Insect>();
    if (!creature) return;
    creature->anim();
    if (noClip) noClip->play();
    if (creature->id != idTarget) return;
    catchCreature(*creature);
}

void GameControllerInsects::onTouchMoved(int, Vec2) {}

void GameControllerInsects::onTouchEnded(int, Vec2) {}

void GameControllerInsects::catchCreature(Insect& creature) {
    Transform& t = creature.transform();
    // Without its collider a caught creature can't be tapped and counted a second time.
    if (Collider2D* collider = touchOn.collider.get()) collider->setEnabled(false);
    creature.move = false;
    t.setParent(bottle[bottleId].get(), true);
    // It goes in at its resting size, not at some point of the pulse just started.
    creature.stopPulse();
    const float r = Random::range(-2.5f, 1.f);
    if (creature.id == Insect::SPIDER) {
        // The drop or climb: a caught spider stays where it is put.
        tween::kill(t);
        creature.stopSequence("destroySpider");
        t.setLocalPosition({r, -0.3f, 0.f});
        if (Object* thread = creature.object().child(0)) thread->setActive(false);
        t.setLocalScale(Vec3(0.6f));
    } else {
        t.setLocalPosition({r, 0.f, 0.f});
    }
    creature.startSequence("animateInBottle", creature.animateInBottle());

    ++insectCounter;
    show(counter.get(), insectCounter);
    if (insectCounter != numberTarget) {
        getTarget();
        return;
    }
    // No touches until the empty bottle is in. One swap at a time: a bottle filled while it is
    // still arriving leaves once the swap under way has brought it in.
    if (touchHandler) touchHandler->setEnabled(false);
    if (!isSequenceRunning("finishBottle")) startSequence("finishBottle", finishBottle());
    ++bottlesCounter;
    // Only the display goes to 0 here; insectCounter stays equal to numberTarget until swapBottles
    // resets it, which the loop in finishBottle relies on.
    show(counter.get(), 0);
    if (bottlesCounter == 3) {
        if (celebration) celebration->play();
        if (itemsGenerator)
            itemsGenerator->play(ItemsGenerator::ITEM_FIREWORK, ItemsGenerator::ORIGIN_BOTTOM);
        bottlesCounter = 0;
    }
}

void GameControllerInsects::getTarget() {
    idTarget = Random::range(0, 3);
    Transform* parent = parentTarget[bottleId].get();
    if (!parent) return;
    destroyChildren(parent);
    if (Object* picture = insectSprites[idTarget].get()) {
        Object* copy = Object::instantiate(*picture, &parent->object());
        if (targetPos) {
            // A catch may draw it while the bottle is still sliding in: place it where it
            // belongs once the bottle is at home.
            Vec3 at = targetPos->position();
            if (bottleParent[bottleId]) at.x += bottleParent[bottleId]->position().x - homeX;
            copy->transform().setPosition(at);
        }
    }
}

void GameControllerInsects::destroyInsects() {
    destroyChildren(insectsParent.get());
    destroyChildren(spidersParent.get());
}

Sequence GameControllerInsects::generateInsects() {
    for (;;) {
        // Ints exclude the upper end, so the draw is between 0 and 1 for target 0 and between 1
        // and 2 otherwise: the wanted kind is one of the two each time.
        id = idTarget == 0 ? Random::range(0, 2) : Random::range(1, 3);
        if (id == Insect::SPIDER && spidersParent &&
            spidersParent->childCount() >= kMaxFreeSpiders) {
            id = Random::range(0, 2);
        }
        Insect* creature = id == Insect::SPIDER ? spawnSpider() : spawnInsect();
        if (creature) creature->move = true;
        co_await waitSeconds(2.f);
    }
}

Insect* GameControllerInsects::spawnSpider() {
    Object* original = insects[Insect::SPIDER].get();
    Transform* parent = spidersParent.get();
    if (!original || !parent) return nullptr;
    Object* spider = Object::instantiate(*original, &parent->object());
    const std::size_t earlier = parent->childCount() - 1;  // the new one is the last child

    float x = static_cast<float>(Random::range(-6, -1));
    const float left = x2 ? x2->position().x + 0.5f : -9.f;
    const float right = x1 ? x1->position().x - 0.5f : 9.f;
    // Looks for a place at least 1.5 from each earlier spider and starts over after every redraw,
    // as the new x may be too near one already passed. It ends because room is left:
    // generateInsects allows at most four earlier spiders, which block at most 3 units each, 12 of
    // the 18 in the fallback span. Edges x1 and x2 set closer together, or a higher cap, could
    // make it run for ever.
    for (std::size_t k = 0; k < earlier;) {
        const Vec3 p = parent->child(k)->position();
        if (glm::distance(Vec2(p.x, p.y), Vec2(x, kSpiderTop)) < kSpiderSpacing) {
            x = Random::range(left, right);
            k = 0;
        } else {
            ++k;
        }
    }
    if (Object* thread = spider->child(0)) thread->setActive(true);
    spider->transform().setPosition({x, kSpiderTop, 0.f});
    return spider->getComponent<Insect>();
}

// Takes its kind from the member id, which generateInsects sets just before. Side 0 enters at x2
// on the left, side 1 at x1 on the right; a missing edge puts the creature at x = 0.
Insect* GameControllerInsects::spawnInsect() {
    Object* original = insects[id].get();
    Transform* parent = insectsParent.get();
    if (!original || !parent) return nullptr;
    Object* copy = Object::instantiate(*original, &parent->object());
    const int side = Random::range(0, 2);
    const Transform* edge = side == 1 ? x1.get() : x2.get();
    const float x = edge ? edge->position().x : 0.f;
    const float y = Random::range(-1.7f, 1.8f);
    copy->transform().setPosition({x, y, 0.f});
    Insect* insect = copy->getComponent<Insect>();
    if (!insect) return nullptr;
    insect->spawnedLeft = side == 0;
    insect->x1 = x1;
    insect->x2 = x2;
    return insect;
}

// Touches come back during the last 0.5 s of a swap, so a target of 1 can be met before the bottle
// is at home; insectCounter then equals numberTarget again and another swap follows before the
// release restarts.
Sequence GameControllerInsects::finishBottle() {
    do {
        co_await swapBottles();
    } while (insectCounter == numberTarget);
    getTarget();
    startSequence("generateInsects", generateInsects());
}

// Takes 1.5 s in three steps of 0.5 s: a pause, the full bottle out, the empty one in.
Sequence GameControllerInsects::swapBottles() {
    if (Transform* inBottle = bottle[bottleId].get()) {
        for (std::size_t k = 0; k < inBottle->childCount(); ++k) {
            Object& o = inBottle->child(k)->object();
            Insect* creature = o.getComponent<Insect>();
            if (!creature || creature->id != Insect::SPIDER) continue;
            creature->stopSequence("animateInBottle");
            tween::kill(o);
        }
    }
    stopSequence("generateInsects");
    const int old = bottleId;
    const int next = 1 - bottleId;
    // From here bottleId means the incoming bottle, so catches and pictures go there; the rest of
    // the swap uses old and next.
    bottleId = next;
    co_await waitSeconds(0.5f);

    if (bottleParent[old]) tween::moveX(bottleParent[old], kBottleGone, 0.5f);
    if (whoosh) whoosh->play();
    if (Transform* spiders = spidersParent.get()) {
        for (std::size_t k = 0; k < spiders->childCount(); ++k) {
            Transform& spider = *spiders->child(k);
            Ref<Object> gone(&spider.object());
            // The climb ends 2.5 s after the swap began, later than the swap itself, so these
            // spiders still count towards the cap and the spacing for a while. The callback holds
            // a Ref, as Exit may destroy the spider first.
            tween::moveY(spider, spider.position().y + 7.f, 2.f).onComplete([gone] {
                Object::destroy(gone.get());
            });
        }
    }
    co_await waitSeconds(0.5f);

    if (bottleParent[old]) {
        // The slide out may end in this very frame, after this step: it must not move it back.
        tween::kill(bottleParent[old]);
        setX(*bottleParent[old], waitingX);
    }
    destroyChildren(parentTarget[old].get());
    destroyChildren(bottle[old].get());
    if (bottleParent[next]) tween::moveX(bottleParent[next], homeX, 0.5f);
    if (touchHandler) touchHandler->setEnabled(true);
    numberTarget = Random::range(1, 3);
    show(target.get(), numberTarget);
    insectCounter = 0;
    show(counter.get(), 0);
    if (counter) counter->object().setActive(true);
    if (target) target->object().setActive(true);
    co_await waitSeconds(0.5f);
}

void GameControllerInsects::show(TextMesh* text, int value) {
    if (text) text->setText(std::to_string(value));
}

void GameControllerInsects::destroyChildren(Transform* parent) {
    if (!parent) return;
    // Relies on destroy leaving the child list unchanged during the walk; if a child dropped out
    // at once, k would skip the next one.
    for (std::size_t k = 0; k < parent->childCount(); ++k)
        Object::destroy(&parent->child(k)->object());
}
