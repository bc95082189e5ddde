#pragma once
// Small builders for scene content: what a scene editor would do by hand, in code.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/SortingLayers.h"

#include <string>
#include <vector>

class AudioSource;
class BoxCollider2D;
class Object;
class ParallaxManager;
class ParticleSystem;
class SkeletonAnimation;
class TextMesh;
class TouchEvent;
class Transform;

namespace kit {

/// A child object with a sprite renderer at a local position, in a sorting layer and order;
/// the sprite's pivot is its centre unless given.
Object* spriteObject(const std::string& name, Object* parent, const std::string& spritePath,
                     Vec3 localPosition, const char* layer = SortingLayers::Default, int order = 0,
                     Vec2 pivot = Vec2(0.5f));
/// The view a screen opens on, in its parent's units: the point at its middle and how many
/// units it shows across the window.
struct FirstView {
    Vec2 centre;
    float width;
    /// The view never moves from there: only the tiles the window's shape shows are decoded with
    /// the screen; the others when a new shape first brings them on.
    bool stays = false;
};
/// A picture the build cuts into tiles (`path`/<column>-<row>, cmake/Assets.cmake): a child
/// object of `parent` whose children draw the tiles where they lie in the whole, centred on the
/// object. A tile is loaded when it is first drawn and has a GPU copy only once it comes near the
/// view, so a picture larger than the view costs what the view shows; where the renderer would
/// scale them on the CPU, the tiles on `firstView` are decoded at the size it shows them, so the
/// first frame only uploads them. `size` receives the whole's size in units (zero when there are
/// no tiles).
Object* tiles(const std::string& name, Object* parent, const std::string& path, Vec3 localPosition,
              const char* layer, int order, Vec2* size = nullptr,
              const FirstView* firstView = nullptr);
/// A box collider over the whole of the object's sprite, wherever its pivot is.
BoxCollider2D* fitBoxCollider(Object& object);
/// The screen's background: its sprite centred and scaled evenly to cover a little more than
/// the tallest view.
Object* background(Object* screen, const std::string& spritePath);
/// The screen's background from a picture cut into tiles (see tiles()), scaled as background()
/// scales the whole picture (`path`.png, else the tiles' whole), under a "Background" child of
/// `screen`. Its view stays, so only the tiles the
/// window shows are decoded with the screen, each at the size it is shown.
Object* tiledBackground(Object* screen, const std::string& path);
/// Grows `box` about its centre so the object's taps hit at least kMinTouchTarget each way at
/// the object's current world scale.
void ensureTouchTarget(BoxCollider2D& box);
/// Makes a sprite object a button: a collider over its sprite of at least the touch-target size,
/// a TouchEvent whose click is the button's action, and on the frame the finger goes down a
/// darker tint (unless `tint` is false: the caller tints it) and the shared click sound.
TouchEvent& button(Object& object, bool tint = true);
/// The click every button plays, on an object of its own that no screen hides: a tap that
/// closes its screen is still heard to its end.
AudioSource* buttonClick();
/// An audio source that does not play on its own.
AudioSource* audioSource(Object& object, const std::string& clipPath, float volume = 1.f);
/// An empty child object at a local position: a place the game reads or moves things to.
Ref<Transform> point(const std::string& name, Object* parent, Vec3 localPosition);
/// A child object with a text in a sorting layer.
TextMesh* textObject(const std::string& name, Object* parent, Vec3 localPosition,
                     const char* layer = SortingLayers::UI);
/// A child object with a particle system drawing `spritePath` in a layer and order; the caller
/// fills in its settings.
ParticleSystem* particleObject(const std::string& name, Object* parent,
                               const std::string& spritePath, const char* layer, int order = 0);

/// One row of a sky's clouds: they drift together at one speed, so rows of different speeds
/// make the parallax.
struct CloudRow {
    /// Units per second along x, in the parent's units; negative drifts left.
    float speed;
    float scale;
    int order;
    std::vector<Vec3> at;
};
/// A "Clouds" child of `parent` holding the row's clouds (sprites in `layer`), each wrapping
/// between x = -wrap and x = wrap of the parent.
ParallaxManager* cloudRow(Object* parent, const std::string& spritePath, const CloudRow& row,
                          float wrap, const char* layer = SortingLayers::Background);

/// A point under `screen` that goes wherever a finger goes down or moves while the screen is
/// active, resting at `rest` until then: what the characters' eyes look at.
Ref<Transform> fingerPoint(Object* screen, Vec3 rest);
/// Makes the pupils of a character (the bones "eyeL" and "eyeR") look towards `target`, each
/// within `radius` world units of its resting place.
void lookAt(SkeletonAnimation& character, Ref<Transform> target, float radius);

}  // namespace kit
