// The tween:: builders: each makes a slot of one kind on its target and fills in the end value.
#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace {
// Channels map to x, y, z, w in order, the layout used for the end value of Color tweens and Color
// value tweens.
Vec4 vec4Of(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// Shared first step of the transform, rotation and shake builders. It returns null when the
// target's handle no longer resolves; out then stays the null handle, so calls chained on the
// result do nothing. On success out names the new tween and the returned slot is ready for
// settings of the particular kind.
TweenSlot* make(Tween& out, TweenKind kind, const TweenTarget& target, float duration,
                const Vec4& end, std::int8_t axis = -1) {
    // Building a tween asks for the current manager, whereas the control functions at the end use
    // find and accept that there may be none.
    TweenManager& m = TweenManager::current();
    if (!HandleTable::resolve(target.id())) return nullptr;
    TweenSlot& s = m.create(out, kind, target.id(), TweenTargetType::Object, duration);
    s.end = end;
    // -1 means the whole vector is tweened; 0, 1 or 2 picks x, y or z.
    s.axis = axis;
    return &s;
}

Tween transformTween(TweenKind kind, const TweenTarget& target, float duration, const Vec4& end,
                     std::int8_t axis = -1) {
    Tween t;
    make(t, kind, target, duration, end, axis);
    return t;
}

Tween rotation(TweenKind kind, const TweenTarget& target, const Vec3& euler, float duration,
               RotateMode mode) {
    Tween t;
    // The mode is stored only if a slot was made; for a dead target the null handle is returned as
    // it is.
    if (TweenSlot* s = make(t, kind, target, duration, Vec4(euler, 0.f))) s->rotateMode = mode;
    return t;
}

// Makes the slot first and then gives it a path, since the leg count comes from the slot's
// duration. The end value stays zero because the offsets come from the ShakePath in the extras.
Tween shake(TweenKind kind, const TweenTarget& target, float duration, const Vec3& strength,
            int vibrato, float randomness, bool snapping, bool fadeOut) {
    Tween t;
    TweenSlot* s = make(t, kind, target, duration, Vec4(0.f));
    if (!s) return t;
    s->set(TweenSlot::Snapping, snapping);
    // Legs per second times seconds, rounded down: 10 * 0.25 gives 2. A negative vibrato counts as
    // 0, and ShakePath raises anything below 2 to 2.
    const int legs = static_cast<int>(float(std::max(vibrato, 0)) * s->duration);
    // Each shake draws one seed from the shared generator, so the order in which shakes are made
    // decides their paths. A dead target has already returned above and uses up no draw.
    TweenManager::current().extras(t).shake =
        ShakePath(Random::generator()(), legs, strength, randomness, fadeOut);
    return t;
}

// A colour target is held by its component's handle when it is one; otherwise the caller keeps
// it alive (or links the tween with Tween::target).
Tween colorTween(TweenKind kind, HasColor& target, float duration, const Vec4& end) {
    TweenManager& m = TweenManager::current();
    // HasColor is a separate interface, so only a run-time cast can tell whether the object is
    // also a component with a handle.
    const auto* component = dynamic_cast<const Component*>(&target);
    Tween t;
    TweenSlot& s =
        component ? m.create(t, kind, component->handleId(), TweenTargetType::Component, duration)
                  : m.create(t, kind, {}, TweenTargetType::None, duration);
    // A plain pointer in both cases; for a component, the handle stored in the slot is what tells
    // whether it still exists.
    s.color = &target;
    s.end = end;
    return t;
}

// Makes a tween that reads its start through get and writes through set. T picks the accessor
// alternative in the extras, while the end value is always widened to a Vec4, so the callers below
// pad unused components with zero.
template <class T>
Tween valueTween(std::function<T()> get, std::function<void(T)> set, const Vec4& end,
                 float duration) {
    TweenManager& m = TweenManager::current();
    Tween t;
    m.create(t, TweenKind::Value, {}, TweenTargetType::None, duration).end = end;
    // The accessors live in the extras, reached through the handle that create has just filled in,
    // so this must follow create.
    m.extras(t).value = TweenExtras::Accessor<T>{std::move(get), std::move(set)};
    return t;
}
}  // namespace

namespace tween {

Tween move(TweenTarget target, const Vec3& to, float duration) {
    return transformTween(TweenKind::Move, target, duration, Vec4(to, 0.f));
}
// Single-axis builders put the value in x whichever axis they move: moveY to 5 stores (5, 0, 0, 0)
// with axis 1. Code that reads the end value has to look at axis first.
Tween moveX(TweenTarget target, float to, float duration) {
    return transformTween(TweenKind::Move, target, duration, Vec4(to, 0.f, 0.f, 0.f), 0);
}
Tween moveY(TweenTarget target, float to, float duration) {
    return transformTween(TweenKind::Move, target, duration, Vec4(to, 0.f, 0.f, 0.f), 1);
}
Tween moveZ(TweenTarget target, float to, float duration) {
    return transformTween(TweenKind::Move, target, duration, Vec4(to, 0.f, 0.f, 0.f), 2);
}
Tween localMove(TweenTarget target, const Vec3& to, float duration) {
    return transformTween(TweenKind::LocalMove, target, duration, Vec4(to, 0.f));
}
// Same layout as moveX, with the value in x and the axis given separately, but in local space.
Tween localMoveX(TweenTarget target, float to, float duration) {
    return transformTween(TweenKind::LocalMove, target, duration, Vec4(to, 0.f, 0.f, 0.f), 0);
}
Tween localMoveY(TweenTarget target, float to, float duration) {
    return transformTween(TweenKind::LocalMove, target, duration, Vec4(to, 0.f, 0.f, 0.f), 1);
}
Tween localMoveZ(TweenTarget target, float to, float duration) {
    return transformTween(TweenKind::LocalMove, target, duration, Vec4(to, 0.f, 0.f, 0.f), 2);
}
Tween scale(TweenTarget target, const Vec3& to, float duration) {
    return transformTween(TweenKind::Scale, target, duration, Vec4(to, 0.f));
}
// Spreads the one factor over x, y and z and leaves axis at -1, so it acts as a full vector scale.
Tween scale(TweenTarget target, float uniform, float duration) {
    return transformTween(TweenKind::Scale, target, duration, Vec4(Vec3(uniform), 0.f));
}
Tween rotate(TweenTarget target, const Vec3& euler, float duration, RotateMode mode) {
    return rotation(TweenKind::Rotate, target, euler, duration, mode);
}
Tween localRotate(TweenTarget target, const Vec3& euler, float duration, RotateMode mode) {
    return rotation(TweenKind::LocalRotate, target, euler, duration, mode);
}

Tween shakePosition(TweenTarget target, float duration, const Vec3& strength, int vibrato,
                    float randomness, bool snapping, bool fadeOut) {
    return shake(TweenKind::ShakePosition, target, duration, strength, vibrato, randomness,
                 snapping, fadeOut);
}
Tween shakePosition(TweenTarget target, float duration, float strength, int vibrato,
                    float randomness, bool snapping, bool fadeOut) {
    // The zero z also makes ShakePath planar, so its directions are drawn in the xy plane and z
    // stays 0 throughout.
    return shake(TweenKind::ShakePosition, target, duration, Vec3(strength, strength, 0.f), vibrato,
                 randomness, snapping, fadeOut);
}
Tween shakeRotation(TweenTarget target, float duration, const Vec3& strength, int vibrato,
                    float randomness, bool fadeOut) {
    // Rotation shakes offer no snapping, so false is passed here.
    return shake(TweenKind::ShakeRotation, target, duration, strength, vibrato, randomness, false,
                 fadeOut);
}
Tween shakeRotation(TweenTarget target, float duration, float strength, int vibrato,
                    float randomness, bool fadeOut) {
    return shake(TweenKind::ShakeRotation, target, duration, Vec3(strength), vibrato, randomness,
                 false, fadeOut);
}

Tween color(HasColor& target, const Color& to, float duration) {
    return colorTween(TweenKind::Color, target, duration, vec4Of(to));
}
Tween fade(HasColor& target, float alpha, float duration) {
    // Alpha travels in x, not in w where Color tweens keep it; the Fade kind tells the two layouts
    // apart.
    return colorTween(TweenKind::Fade, target, duration, Vec4(alpha, 0.f, 0.f, 0.f));
}

namespace detail {
Tween value(std::function<float()> get, std::function<void(float)> set, float to, float d) {
    return valueTween<float>(std::move(get), std::move(set), Vec4(to, 0.f, 0.f, 0.f), d);
}
Tween value(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, float d) {
    // The two components of a Vec2 fill x and y, and z and w are padding.
    return valueTween<Vec2>(std::move(get), std::move(set), Vec4(to, 0.f, 0.f), d);
}
Tween value(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float d) {
    return valueTween<Vec3>(std::move(get), std::move(set), Vec4(to, 0.f), d);
}
Tween value(std::function<Color()> get, std::function<void(Color)> set, Color to, float d) {
    return valueTween<Color>(std::move(get), std::move(set), vec4Of(to), d);
}
}  // namespace detail

// Runs between two given numbers with no getter, so the start is stored here instead of being read
// when the tween begins.
Tween to(float from, float to, float duration, std::function<void(float)> onUpdate) {
    TweenManager& m = TweenManager::current();
    Tween t;
    TweenSlot& s = m.create(t, TweenKind::Float, {}, TweenTargetType::None, duration);
    s.start = Vec4(from, 0.f, 0.f, 0.f);
    s.end = Vec4(to, 0.f, 0.f, 0.f);
    // Marks the start value above as given; there is no accessor or target it could be read from.
    s.set(TweenSlot::FixedStart, true);
    m.extras(t).onFloat = std::move(onUpdate);
    return t;
}

int kill(TweenTarget target, bool complete) {
    TweenManager* m = TweenManager::find();
    // With no manager there are no tweens, so the count is 0.
    return m ? m->killTarget(target.id(), complete) : 0;
}
int kill(const Component* target, bool complete) {
    TweenManager* m = TweenManager::find();
    // The null test comes before handleId is called, so a null component gives 0.
    return m && target ? m->killTarget(target->handleId(), complete) : 0;
}
int killById(int id, bool complete) {
    TweenManager* m = TweenManager::find();
    return m ? m->killId(TweenManager::idKey(id), complete) : 0;
}
int killById(std::string_view id, bool complete) {
    TweenManager* m = TweenManager::find();
    if (!m) return 0;
    // A name without a key cannot belong to any tween, so the result is 0 without a search through
    // the tweens.
    const auto key = m->findId(id);
    return key ? m->killId(*key, complete) : 0;
}
bool isTweening(TweenTarget target) {
    TweenManager* m = TweenManager::find();
    return m && m->isTweening(target.id());
}
bool isTweening(const Component* target) {
    TweenManager* m = TweenManager::find();
    // False for a null component or an absent manager, as with kill above.
    return m && target && m->isTweening(target->handleId());
}

}  // namespace tween
