#pragma once
// One piece of food of the hamster game: dragged by a finger, thrown with the finger's speed, and
// eaten when it is dropped on the mouth of a hamster that has not eaten yet. Dropped anywhere else
// (or before the group has arrived) it waits DISAPPEAR_SECS, washes out and the controller
// replaces it; any new touch anywhere calls that wait off. While carried it tells the controller
// whether it is held and whether it is near a mouth. Its drag `area` is the stage: it cannot be
// carried out of it, and one that leaves it anyway is replaced at once.
//
// Set-up: a SpriteRenderer, a Rigidbody2D, an AudioSource and the tag "Food" on the piece's
// object; the controller adds the fitted collider and fills in `mouth`, `gch`, `idSprite` and
// the callbacks.
#include <functional>
#include <memory>
#include <vector>

#include "input/DragGameObject.h"
#include "platform/sequence/Sequence.h"

class AudioClip;
class AudioSource;
class Collider2D;
class GameControllerHamster;

class Food : public DragGameObject {
public:
    using EatCallback = std::function<void(Food& food)>;
    using EyesCallback = std::function<void(bool follow)>;
    using MouthCallback = std::function<void(bool open)>;

    static constexpr float DISAPPEAR_SECS = 3.0f;

private:
    /// How near a mouth counts as near (world units).
    static constexpr float DISTANCE = 3.0f;

    EatCallback eatCallback;
    EyesCallback eyesCallback;
    MouthCallback mouthCallback;

public:
    Ref<GameControllerHamster> gch;
    /// Entry i belongs to the hamster that is child i of the controller's hamsterParent.
    std::vector<Ref<Collider2D>> mouth;
    /// The hamster that ate the piece.
    int idHamster = 0;

private:
    /// The fade has begun: touches are ignored from then on.
    bool isDisappeared = false;

public:
    /// The piece's picture in the controller's foodSprites.
    int idSprite = 0;

private:
    /// The disappear animation has started; it runs once.
    bool easyPeasy = false;
    bool isNearPrincess = false;
    Ref<AudioSource> audio;

public:
    std::shared_ptr<AudioClip> audioClipTake;
    std::shared_ptr<AudioClip> audioClipDrop;

    void awake() override;
    void update() override;

    void onTouchBegan(int touchFingerId, Vec2 touchPosition) override;
    void onTouchEnded(int touchFingerId, Vec2 touchPosition) override;

    /// Shrinks where it is and is destroyed.
    void disappear();
    void appearAnimation();
    void playSound(const std::shared_ptr<AudioClip>& clip);

    void setEatCallback(EatCallback callback) { eatCallback = std::move(callback); }
    const EatCallback& getEatCallback() const { return eatCallback; }
    void setEyesCallback(EyesCallback callback) { eyesCallback = std::move(callback); }
    const EyesCallback& getEyesCallback() const { return eyesCallback; }
    void setMoutCallback(MouthCallback callback) { mouthCallback = std::move(callback); }
    const MouthCallback& getMouthCallback() const { return mouthCallback; }

    bool disappeared() const { return isDisappeared; }

private:
    void onEndDrag(Vec2 finalVelocity);
    /// Being eaten (into mouth n) or just shrinking; at most once.
    Sequence disappearAnimation(bool disappearOnMouth, int n);
    /// Left lying: wait, wash out, then the controller replaces it.
    Sequence disappearFood();
    /// The controller destroys it and fills its place again.
    void askToBeReplaced();
};
