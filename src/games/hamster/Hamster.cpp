/*
 * Carries one hamster through its single visit. The run in swaps the running skeleton for the
 * standing one on arrival; the eating sequence then plays bite, chewing with crumbs and a laugh on
 * one audio source, and runs the hamster off. Progress is shared through counters on the
 * controller: the hamster whose meal completes the group also triggers any celebration and starts
 * the next group. Since waits and tweens can outlast the objects involved, references are tested
 * again afterwards.
 */
#include "games/hamster/Hamster.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "games/hamster/Food.h"
#include "games/hamster/GameControllerHamster.h"
#include "kit/ItemsGenerator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/render/ParticleSystem.h"
#include "platform/skeleton/Animation.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/tween/Tween.h"

namespace {
/// Off the left edge, where a fed hamster runs to.
constexpr float kGoneX = -15.f;
// Used for both runs and for the wait after the last meal, so that wait lasts as long as the run
// off.
constexpr float kRunSeconds = 1.5f;
constexpr float kCrumbsScale = 0.2f;
}  // namespace

void Hamster::awake() {
    audio = getComponent<AudioSource>();
    if (Object* m = mouthObject(object())) mouth = &m->transform();
}

void Hamster::describe(nlohmann::json& out) const { out["isOnAnimation"] = isOnAnimation; }

Object* Hamster::mouthObject(Object& hamster) {
    Object* o = &hamster;
    // Five steps go from the root through the standing skeleton, root, hip and body bones to the
    // head, whose children 0 to 4 are ears, eyes and nose.
    for (int k = 0; k < 5 && o; ++k) o = o->child(0);
    return o ? o->child(5) : nullptr;
}

SkeletonAnimation* Hamster::skeleton(std::size_t child) const {
    Object* o = object().child(child);
    return o ? o->getComponent<SkeletonAnimation>() : nullptr;
}

// Skipping a state already on the track keeps its loop from jumping back to the first frame.
void Hamster::setHamsterState(SkeletonAnimation* hamster, std::string_view state) {
    if (!hamster || hamster->state().currentName(0) == state) return;
    hamster->setAnimation(0, state, true);
}

void Hamster::playSound(const std::shared_ptr<AudioClip>& clip) {
    if (!audio || !clip) return;
    audio->setClip(clip);
    audio->play();
}

void Hamster::initAnimation(float dist) {
    if (Object* running = object().child(1)) {
        running->setActive(true);
        setHamsterState(skeleton(1), "running");
    }
    Ref<Hamster> self(this);
    tween::moveX(transform(), dist, kRunSeconds).onComplete([self] {
        if (!self) return;
        if (Object* running = self->object().child(1)) running->setActive(false);
        if (Object* standing = self->object().child(0)) standing->setActive(true);
        setHamsterState(self->skeleton(0), "iddle-happy");
    });
}

Sequence Hamster::eatAnimation(Ref<Food>) {
    playSound(audioClipBite);
    float animationTime = 0.f;
    if (SkeletonAnimation* standing = skeleton(0)) {
        // The half second comes off the chewing time: a 2 s clip gives 1.5 s, counted after the
        // bite sound ends.
        if (const Animation* eating = standing->state().findAnimation("Eating"))
            animationTime = eating->duration() - 0.5f;
        standing->setAnimation(0, "Eating", true);
    }
    isOnAnimation = true;
    co_await waitSeconds(audioClipBite ? audioClipBite->length() : 0.f);

    Ref<ParticleSystem> crumbs;
    if (migajas && migajasParent) {
        // Parented apart from the hamster, so the crumbs do not travel with it.
        Object* copy = Object::instantiate(migajas->object(), &migajasParent->object());
        if (mouth) copy->transform().setPosition(mouth->position());
        copy->transform().setLocalScale(Vec3(kCrumbsScale));
        copy->setActive(true);
        crumbs = copy->getComponent<ParticleSystem>();
        if (crumbs) crumbs->play();
    }
    // The chew loops to fill the wait whatever its length; loop and pitch are reset before the
    // laugh, which uses the same source.
    if (audio) {
        audio->setLoop(true);
        audio->setPitch(Random::range(0.8f, 1.3f));
    }
    playSound(audioClipChew);
    co_await waitSeconds(animationTime);

    if (crumbs) {
        crumbs->stop();
        Object::destroy(&crumbs->object());
    }
    if (audio) {
        audio->setLoop(false);
        audio->setPitch(1.f);
    }
    const int laughs = int(std::min(audioClipLaugh.size(), LAUGHS));
    if (laughs > 0) playSound(audioClipLaugh[std::size_t(Random::range(0, laughs))]);

    GameControllerHamster* controller = gch.get();
    if (!controller) co_return;
    controller->generateFood();
    ++controller->counterHamsters;
    ++controller->counterTotalHamsters;

    if (Object* standing = object().child(0)) standing->setActive(false);
    if (Object* running = object().child(1)) running->setActive(true);
    tween::moveX(transform(), kGoneX, kRunSeconds);

    // In a group of three, the first two to finish stop here at counts 1 and 2; the third goes on.
    if (controller->counterHamsters != controller->numberOfHamsters) co_return;
    co_await waitSeconds(kRunSeconds);
    // The controller may have gone while this hamster ran (the game was left).
    controller = gch.get();
    if (!controller) co_return;

    // Tested only between groups, so the total can pass ten: 9 plus a group of 3 gives 12, and the
    // reset drops the extra 2.
    if (controller->counterTotalHamsters >= 10) {
        if (ParticleSystem* celebration = controller->celebration.get()) {
            celebration->object().setActive(true);
            celebration->play();
        }
        if (ItemsGenerator* generator = controller->itemsGenerator.get())
            generator->play(ItemsGenerator::ITEM_FIREWORK, ItemsGenerator::ORIGIN_BOTTOM);
        controller->counterTotalHamsters = 0;
        co_await waitSeconds(3.f);
        controller = gch.get();
        if (!controller) co_return;
    }
    controller->startSequence("generateHamsters", controller->generateHamsters());
}
