#pragma once
// A guitar string: touching it, or sliding a finger onto it, plays its own sound once and shows it
// pressed until the finger leaves it or any finger lifts or is cancelled. Listens to the
// TouchHandler given in the scene (touches began and moved both count as a touch). A touch is
// recognised by the name of the object hit, so strings need names of their own; the pressed
// image, named after the string with "_small" and without a collider, never matches.
//
// Needs a SpriteRenderer and an AudioSource (holding the string's clip) on its object, and its
// fields set before the object first becomes active (awake() builds on them).
#include "platform/core/Component.h"
#include "platform/core/SceneEvent.h"
#include "platform/physics/RaycastHit2D.h"

class AudioSource;
class ParticleSystem;
class SpriteRenderer;
class TouchHandler;

class InstrumentKey : public Component {
public:
    /// Size of the pressed image relative to the key.
    float scaleImagePush = 0.975f;
    Ref<TouchHandler> touchHandler;
    /// Thrown from `guitar` on each press.
    Ref<ParticleSystem> particles;
    /// Tint of the pressed image.
    Color colorOnTouch = Color::white();
    Ref<Transform> guitar;
    /// Raised on each press.
    SceneEvent onPressBegan;

    void awake() override;

    void touchBegan(int touchId, Vec2 touchPosition);
    void touchEnded(int touchId, Vec2 touchPosition);
    AudioSource* getAudioSource() const { return audioSource.get(); }

private:
    void showPressed(bool pressed);

    RaycastHit2D touchOn;
    Ref<AudioSource> audioSource;
    /// Created in awake() beside the key (a child of the key's parent).
    Ref<Object> pushImage;
    Ref<SpriteRenderer> originalImageSprite;
    Ref<SpriteRenderer> pushImageSprite;
    bool isTouch = false;
};
