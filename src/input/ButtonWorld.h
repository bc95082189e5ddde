#pragma once
// A world-space sprite button with a sound and one of four press styles; raises onTouched `time`
// seconds after the press. While any SpineSkeleton button plays its press, every ButtonWorld
// ignores presses (the shared `corrutineFinished`): the lock is held until that button's action
// ends or its object is deactivated or destroyed; disabling only the component keeps it.
#include "input/ColliderPointer.h"
#include "platform/core/Component.h"
#include "platform/core/SceneEvent.h"

#include <memory>

class AudioSource;
class Sprite;
class SpriteRenderer;

class ButtonWorld : public Component, public ColliderPointerHandler {
public:
    enum class TypeButtonWorld { None = 0, SpriteSwap = 1, ScaleAnimation = 2, SpineSkeleton = 3 };

    TypeButtonWorld type = TypeButtonWorld::None;
    float scale = 1.2f;
    float time = 0.f;
    std::shared_ptr<Sprite> pressedSprite;
    SceneEvent onTouched;
    Vec3 originalScale{1.f};
    Ref<SpriteRenderer> spriteRenderer;
    std::shared_ptr<Sprite> normalSprite;
    Ref<AudioSource> Audio;
    static bool corrutineFinished;

    void start() override;
    void onMouseDown() override;
    void onMouseUp() override;
    static bool IsPointerOverUIObject();

private:
    Sequence action();
};
