/*
 * Runs the hamster game's rounds. generateHamsters() clears the old group, fills the empty food
 * places, sends in one to three hamsters one after another, and only then hands their mouths to
 * the food and sets isReady. From there the pieces drive the play through callbacks: an eaten one
 * starts its hamster's meal, and a faded or lost one comes back through destroyItem() and
 * generateFood(). What is on stage is read from the live children of the food places and of
 * hamsterParent, so child order matters.
 */
#include "games/hamster/GameControllerHamster.h"

#include <algorithm>

#include "app/Tools.h"
#include "games/hamster/Food.h"
#include "games/hamster/Hamster.h"
#include "kit/ItemsGenerator.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"

namespace {
/// Off the right edge, where hamsters start to run in.
const Vec3 kArrival{15.f, -1.f, 0.f};
// The wait follows each hamster, the last one included: three set off at 0, 1.5 and 3 seconds, and
// the group is ready at about 4.5.
constexpr float kArrivalGap = 1.5f;

/// The children that are not being destroyed, in order.
Object* liveChild(const Transform* parent, std::size_t i) {
    if (!parent) return nullptr;
    for (std::size_t k = 0; k < parent->childCount(); ++k) {
        Object& o = parent->child(k)->object();
        if (o.isDestroying()) continue;
        // Only live children count down. With a dying child followed by A and B, index 0 gives A
        // and index 1 gives B.
        if (i-- == 0) return &o;
    }
    return nullptr;
}

void destroyChildren(Transform* parent) {
    if (!parent) return;
    // Walking forward relies on destroy() only marking a child and leaving it in the list until
    // later; if children left the list at once, every second one would be skipped.
    for (std::size_t k = 0; k < parent->childCount(); ++k)
        Object::destroy(&parent->child(k)->object());
}
}  // namespace

void GameControllerHamster::Init() {
    object().setActive(true);
    if (exitBtn) exitBtn->setActive(true);
    foodActive_ = 0;
    foodInRange_ = 0;
    if (foodSprites.size() < 3)
        Log::error("hamster game: {} food pictures, a refill needs at least 3", foodSprites.size());
    startSequence("generateHamsters", generateHamsters());
    // Cleared here and not in generateHamsters(), which resets only counterHamsters, so a new
    // group does not wipe this count.
    counterTotalHamsters = 0;
}

void GameControllerHamster::Restart() { Init(); }

void GameControllerHamster::Exit() {
    destroyHamsters();
    destroyFood();
    destroyMigajas();
    if (itemsGenerator) itemsGenerator->stop();
    destroyFirework();
    if (celebration) {
        celebration->stop();
        celebration->clear();
        celebration->object().setActive(false);
    }
    if (exitBtn) exitBtn->setActive(false);
    object().setActive(false);
}

// A count rather than a flag, because several pieces can be near a mouth at once: with two near,
// one moving off leaves 1, not "none". princessEyesCallback counts the held pieces in the same
// way.
void GameControllerHamster::princessMouthCallback(bool open) { foodInRange_ += open ? 1 : -1; }

void GameControllerHamster::princessEyesCallback(bool open) { foodActive_ += open ? 1 : -1; }

void GameControllerHamster::princessEatCallback(Food& eaten) {
    Object* h = hamsterAt(std::size_t(eaten.idHamster));
    Hamster* hamsterComponent = h ? h->getComponent<Hamster>() : nullptr;
    // The meal runs as the hamster's own sequence, so destroyHamsters() can end it by stopping the
    // hamster's sequences.
    if (hamsterComponent)
        hamsterComponent->startSequence("eatAnimation", hamsterComponent->eatAnimation(&eaten));
}

// A piece being destroyed no longer counts, so its place reads as empty at once and can be
// refilled before the old object is gone.
Food* GameControllerHamster::foodAt(std::size_t i) const {
    Object* o = i < positions.size() ? liveChild(positions[i].get(), 0) : nullptr;
    return o ? o->getComponent<Food>() : nullptr;
}

// Index i has to match mouth[i]. It does because generateHamsters() adds the hamsters in that
// order and the dying ones of the old group are skipped.
Object* GameControllerHamster::hamsterAt(std::size_t i) const {
    return liveChild(hamsterParent.get(), i);
}

int GameControllerHamster::pictureUnlikeNeighbours(std::size_t i) const {
    const int n = int(foodSprites.size());
    std::vector<int> taken;
    for (std::size_t k = 0; k < positions.size(); ++k) {
        if (k == i) continue;
        if (const Food* other = foodAt(k)) taken.push_back(other->idSprite);
    }
    // The upper bound is exclusive, so the result is a valid index; generateFood() has already
    // ruled out an empty picture list. With five pictures and 1 and 3 taken, it draws until it
    // gets 0, 2 or 4.
    int a = Random::range(0, n);
    // Bounded: with fewer than three pictures no choice can differ from both (Init logs that).
    for (int tries = 0; tries < 1000 && std::find(taken.begin(), taken.end(), a) != taken.end();
         ++tries) {
        a = Random::range(0, n);
    }
    return a;
}

void GameControllerHamster::generateFood() {
    if (!food || foodSprites.empty()) return;
    const int n = int(foodSprites.size());
    std::vector<int> order = Helpers::Tools::GenerateConsecutiveNumbers(0, n);
    Helpers::Tools::ShuffleNumbers(order);
    // Decided once, before any piece is added. On a fresh fill the third place already sees two
    // neighbours, but it still takes its picture from the shuffled order, which repeats none until
    // the pictures run out.
    bool allEmpty = true;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (foodAt(i)) allEmpty = false;
    }
    for (std::size_t i = 0; i < positions.size(); ++i) {
        Transform* place = positions[i].get();
        if (!place || foodAt(i)) continue;
        // Recounted for each place, so pieces hung earlier in this loop are included. With two of
        // three places empty, the first sees one neighbour and uses the shuffled order; the second
        // sees two and draws a picture unlike both.
        int occupied = 0;
        for (std::size_t k = 0; k < positions.size(); ++k) {
            if (k != i && foodAt(k)) ++occupied;
        }
        const int a =
            !allEmpty && occupied == 2 ? pictureUnlikeNeighbours(i) : order[i % order.size()];

        Object* copy = Object::instantiate(food->object(), &place->object());
        if (auto* renderer = copy->getComponent<SpriteRenderer>())
            renderer->setSprite(foodSprites[std::size_t(a)]);
        // Added after the sprite is set, so that the outline is fitted to this piece's picture and
        // not the template's.
        copy->addComponent<PolygonCollider2D>();
        copy->transform().setLocalPosition({0.f, 0.f, 0.f});
        Food* piece = copy->getComponent<Food>();
        if (!piece) continue;
        piece->mouth = mouth;
        piece->idSprite = a;
        piece->gch = this;
        Ref<GameControllerHamster> self(this);
        piece->setMoutCallback([self](bool open) {
            if (self) self->princessMouthCallback(open);
        });
        piece->setEyesCallback([self](bool open) {
            if (self) self->princessEyesCallback(open);
        });
        piece->setEatCallback([self](Food& f) {
            if (self) self->princessEatCallback(f);
        });
        // Activated last, so a copy of an inactive template does not wake before its mouths,
        // controller and callbacks are in place.
        copy->setActive(true);
    }
}

void GameControllerHamster::destroyHamsters() {
    // Food released from now on fades instead of feeding a hamster that is about to go.
    isReady = false;
    if (!hamsterParent) return;
    // Their sequences end now, not at the end of the frame: a meal that ends in this frame must
    // not call the next group.
    for (std::size_t k = 0; k < hamsterParent->childCount(); ++k)
        if (Hamster* h = hamsterParent->child(k)->object().getComponent<Hamster>())
            h->stopAllSequences();
    destroyChildren(hamsterParent.get());
}

void GameControllerHamster::destroyFood() {
    for (const Ref<Transform>& place : positions) {
        if (!place) continue;
        for (std::size_t k = 0; k < place->childCount(); ++k) {
            Object& piece = place->child(k)->object();
            // A countdown or fade still running would end by asking for a replacement and so put
            // food back on the cleared stage; both are ended before the piece is destroyed.
            tween::kill(piece);
            if (Food* f = piece.getComponent<Food>()) f->stopAllSequences();
            Object::destroy(&piece);
        }
    }
}

void GameControllerHamster::destroyMigajas() { destroyChildren(migajasParent.get()); }

void GameControllerHamster::destroyFirework() {
    if (itemsGenerator) destroyChildren(&itemsGenerator->transform());
}

Sequence GameControllerHamster::generateHamsters() {
    destroyHamsters();
    numberOfHamsters = Random::range(1, 4);
    counterHamsters = 0;
    // Sized with empty entries first, so each hamster can fill its own index as it arrives.
    mouth.assign(std::size_t(numberOfHamsters), {});
    generateFood();
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // Pieces left from the last group still hold its mouths; empty entries take their place
        // until the new group is complete.
        if (Food* piece = foodAt(i)) piece->mouth.assign(std::size_t(numberOfHamsters), {});
    }
    for (int i = 0; i < numberOfHamsters; ++i) {
        if (!hamster || !hamsterParent) break;
        Object* copy = Object::instantiate(*hamster, &hamsterParent->object());
        Hamster* h = copy->getComponent<Hamster>();
        if (h) h->gch = this;
        if (Object* m = Hamster::mouthObject(*copy))
            mouth[std::size_t(i)] = m->getComponent<CircleCollider2D>();
        copy->transform().setPosition(kArrival);
        if (h) h->migajasParent = migajasParent;
        copy->setActive(true);
        // A single hamster stops at the centre, two at the places in positions2, and three level
        // with the food places.
        float x = 0.f;
        if (numberOfHamsters == 2 && positions2[std::size_t(i)])
            x = positions2[std::size_t(i)]->position().x;
        else if (numberOfHamsters == 3 && positions[std::size_t(i)])
            x = positions[std::size_t(i)]->position().x;
        if (h) h->initAnimation(x);
        co_await waitSeconds(kArrivalGap);
    }
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // Each piece holds its own copy of the list, so the mouths filled in above do not reach it
        // until this assignment. isReady follows, because Food uses its mouths only once that is
        // set.
        if (Food* piece = foodAt(i)) piece->mouth = mouth;
    }
    isReady = true;
}

Sequence GameControllerHamster::destroyItem(Ref<Object> foodToDestroy) {
    Object::destroy(foodToDestroy.get());
    co_await waitSeconds(0.2f);
    // Fills whatever places are empty by now, not just this piece's, so food lost during the wait
    // comes back too.
    generateFood();
}
