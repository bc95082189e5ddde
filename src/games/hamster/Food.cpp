#include "games/hamster/Food.h"

#include <limits>

#include "games/hamster/GameControllerHamster.h"
#include "games/hamster/Hamster.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"

void Food::awake() {
    audio = getComponent<AudioSource>();
    // Set here, not on the template: a copied callback would throw the template.
    setOnEndDragCallback([this](Vec2 velocity) { onEndDrag(velocity); });
    isDisappeared = false;
}

void Food::update() {
    // Out of the stage, however it got there, it is out of reach: it goes and its place fills
    // again, and no touch can call that off.
    if (area && !isTouch() && !isDisappeared && !easyPeasy &&
        !area->contains2D(Vec2(transform().position()))) {
        isDisappeared = true;
        stopSequence("disappearFood");
        askToBeReplaced();
    }
    if (!gch || !gch->isReady) return;
    float distance = std::numeric_limits<float>::infinity();
    const Vec2 here(transform().position());
    for (const Ref<Collider2D>& m : mouth) {
        if (m) distance = std::min(distance, glm::distance(here, Vec2(m->transform().position())));
    }
    if (distance < DISTANCE && !isNearPrincess) {
        if (mouthCallback) mouthCallback(true);
        isNearPrincess = true;
    } else if (distance > DISTANCE && isNearPrincess) {
        if (mouthCallback) mouthCallback(false);
        isNearPrincess = false;
    }
}

void Food::onTouchBegan(int touchFingerId, Vec2 touchPosition) {
    touchOn = Physics2D::raycast(touchPosition, Vec2(0.f));
    // Neither a fading piece nor one shrinking into a mouth can be taken (a second hamster
    // would eat it again).
    if (isDisappeared || easyPeasy) return;
    if (touchOn && touchOn.object && touchOn.object->compareTag("Food")) playSound(audioClipTake);
    const bool wasHeld = isTouch();
    DragGameObject::onTouchBegan(touchFingerId, touchPosition);
    // Any new touch, anywhere, calls off a countdown to fading.
    stopSequence("disappearFood");
    // Only the touch that picked it up: a second finger elsewhere must not count it twice.
    if (isTouch() && !wasHeld && eyesCallback) eyesCallback(true);
}

void Food::onTouchEnded(int touchFingerId, Vec2 touchPosition) {
    // Only the finger that carries it lets it go: another finger lifting over a mouth must not
    // feed the piece still held.
    if (isTouch() && touchFingerId == dragFingerId) {
        if (!gch || !gch->isReady) {
            startSequence("disappearFood", disappearFood());
        } else {
            if (eyesCallback) eyesCallback(false);
            for (std::size_t i = 0; i < mouth.size(); ++i) {
                const Object* h = gch->hamsterAt(i);
                const Hamster* hungry = h ? h->getComponent<Hamster>() : nullptr;
                if (mouth[i] && mouth[i]->OverlapPoint(touchPosition) && hungry &&
                    !hungry->isOnAnimation) {
                    startSequence("disappearAnimation", disappearAnimation(true, int(i)));
                    idHamster = int(i);
                    if (eatCallback) eatCallback(*this);
                } else {
                    startSequence("disappearFood", disappearFood());
                }
                playSound(audioClipDrop);
            }
        }
    }
    DragGameObject::onTouchEnded(touchFingerId, touchPosition);
}

void Food::onEndDrag(Vec2 velocity) {
    if (rigidbody2D) rigidbody2D->setVelocity(velocity);
}

void Food::disappear() { startSequence("disappearAnimation", disappearAnimation(false, 0)); }

void Food::appearAnimation() {
    object().setActive(true);
    transform().setLocalScale(Vec3(0.f));
    tween::scale(transform(), 1.f, 0.3f);
}

void Food::playSound(const std::shared_ptr<AudioClip>& clip) {
    if (!audio || !clip) return;
    audio->setClip(clip);
    audio->play();
}

Sequence Food::disappearAnimation(bool disappearOnMouth, int n) {
    if (easyPeasy) co_return;
    easyPeasy = true;
    if (mouthCallback) mouthCallback(false);
    if (rigidbody2D) rigidbody2D->setBodyType(Rigidbody2D::BodyType::Static);
    if (disappearOnMouth && n >= 0 && std::size_t(n) < mouth.size() && mouth[n])
        tween::move(transform(), mouth[n]->transform().position(), 0.3f);
    tween::scale(transform(), 0.f, 0.3f);
    co_await waitSeconds(0.3f);
    Object::destroy(&object());
}

void Food::askToBeReplaced() {
    if (gch) gch->startSequence("destroyItem", gch->destroyItem(object().ref()));
}

Sequence Food::disappearFood() {
    co_await waitSeconds(DISAPPEAR_SECS);
    isDisappeared = true;
    SpriteRenderer* sprite = getComponent<SpriteRenderer>();
    if (!sprite) {
        askToBeReplaced();
        co_return;
    }
    Ref<Food> self(this);
    // Channels far over 1 wash the tint out to white while alpha falls.
    tween::color(*sprite, Color(255.f, 255.f, 255.f, 0.f), 1.f).onComplete([self] {
        if (self) self->askToBeReplaced();
    });
}
