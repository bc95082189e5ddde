/*
 * Turns an eased fraction into a value and puts it on the target, with most kinds sharing one Vec4
 * format. capture() runs once to fix start and end, reading the current value through read();
 * apply() then blends the two and hands the result to write(). read() and write() must pack each
 * kind the same way, or a tween would start from the wrong value. Additive rotations are the
 * exception: they keep a quaternion in start and angles in end, and apply() sets them on the
 * transform directly.
 */
#include "platform/tween/TweenSlot.h"

#include "platform/core/Object.h"
#include "platform/tween/TweenExtras.h"

#include <cmath>
#include <type_traits>

namespace {
// The cast is unchecked: target has to come from an Object handle, not a Component one.
Transform& transformOf(void* target) { return static_cast<Object*>(target)->transform(); }

Vec4 fromColor(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// Quat's constructor takes w first while the Vec4 keeps it last; this and vecOf() must stay exact
// inverses.
Quat quatOf(const Vec4& v) { return Quat(v.w, v.x, v.y, v.z); }
Vec4 vecOf(const Quat& q) { return {q.x, q.y, q.z, q.w}; }

// The difference b - a moved into (-180, 180].
float shortestTurn(float a, float b) {
    // fmod keeps the sign and leaves d between -360 and 360. From 350 to 10 it gives -340, which
    // the last correction turns into 20.
    float d = std::fmod(b - a, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d <= -180.f) d += 360.f;
    return d;
}

bool axisAdd(RotateMode m) {
    return m == RotateMode::WorldAxisAdd || m == RotateMode::LocalAxisAdd;
}
}  // namespace

Vec4 TweenSlot::read(TweenExtras& x, void* target) const {
    switch (kind) {
        case TweenKind::Move:
        case TweenKind::LocalMove: {
            Transform& t = transformOf(target);
            const Vec3 p = kind == TweenKind::Move ? t.position() : t.localPosition();
            // A single-axis move keeps its value in x whichever axis it drives, so end has to be
            // given in x too.
            return axis < 0 ? Vec4(p, 0.f) : Vec4(p[axis], 0.f, 0.f, 0.f);
        }
        case TweenKind::Scale:
            return Vec4(transformOf(target).localScale(), 0.f);
        case TweenKind::Rotate:
            return Vec4(transformOf(target).eulerAngles(), 0.f);
        case TweenKind::LocalRotate:
            return Vec4(transformOf(target).localEulerAngles(), 0.f);
        case TweenKind::ShakePosition:
            return Vec4(transformOf(target).localPosition(), 0.f);
        case TweenKind::ShakeRotation:
            // Kept as a quaternion because apply() multiplies the shake onto it.
            return vecOf(transformOf(target).localRotation());
        case TweenKind::Color:
            return fromColor(color->color());
        case TweenKind::Fade:
            return {color->color().a, 0.f, 0.f, 0.f};
        case TweenKind::Value:
            return std::visit(
                [](auto& a) -> Vec4 {
                    using A = std::decay_t<decltype(a)>;
                    if constexpr (std::is_same_v<A, std::monostate>) {
                        return Vec4(0.f);
                    } else {
                        // Without a getter the tween starts from zero unless FixedStart supplies a
                        // start.
                        if (!a.get) return Vec4(0.f);
                        const auto v = a.get();
                        using T = std::decay_t<decltype(v)>;
                        if constexpr (std::is_same_v<T, float>) {
                            return {v, 0.f, 0.f, 0.f};
                        } else if constexpr (std::is_same_v<T, Vec2>) {
                            return {v, 0.f, 0.f};
                        } else if constexpr (std::is_same_v<T, Vec3>) {
                            return {v, 0.f};
                        } else {
                            return fromColor(v);
                        }
                    }
                },
                x.value);
        case TweenKind::Float:
            // There is nothing to read back for a plain float, so start is returned as it was set.
            return start;
    }
    return Vec4(0.f);
}

void TweenSlot::write(TweenExtras& x, void* target, const Vec4& v) const {
    switch (kind) {
        case TweenKind::Move:
        case TweenKind::LocalMove: {
            Transform& t = transformOf(target);
            const bool world = kind == TweenKind::Move;
            Vec3 p(v);
            if (axis >= 0) {
                // The other two axes are read afresh on each write, so separate tweens can drive x
                // and y of one object together.
                p = world ? t.position() : t.localPosition();
                p[axis] = v.x;
            }
            if (world) {
                t.setPosition(p);
            } else {
                t.setLocalPosition(p);
            }
            return;
        }
        case TweenKind::Scale:
            transformOf(target).setLocalScale(Vec3(v));
            return;
        case TweenKind::Rotate:
            transformOf(target).setEulerAngles(Vec3(v));
            return;
        case TweenKind::LocalRotate:
            transformOf(target).setLocalEulerAngles(Vec3(v));
            return;
        case TweenKind::ShakePosition:
            transformOf(target).setLocalPosition(Vec3(v));
            return;
        case TweenKind::ShakeRotation:
            transformOf(target).setLocalRotation(quatOf(v));
            return;
        case TweenKind::Color:
            color->setColor(Color::fromVec4(v));
            return;
        case TweenKind::Fade: {
            // Only alpha is replaced; the current r, g and b are kept, so a colour change made
            // meanwhile isn't undone.
            Color c = color->color();
            c.a = v.x;
            color->setColor(c);
            return;
        }
        case TweenKind::Value:
            std::visit(
                [&](auto& a) {
                    using A = std::decay_t<decltype(a)>;
                    if constexpr (!std::is_same_v<A, std::monostate>) {
                        if (!a.set) return;
                        using T = std::decay_t<decltype(a.get())>;
                        // The getter's return type decides how the Vec4 is unpacked, matching the
                        // packing in read().
                        if constexpr (std::is_same_v<T, float>) a.set(v.x);
                        if constexpr (std::is_same_v<T, Vec2>) a.set(Vec2(v));
                        if constexpr (std::is_same_v<T, Vec3>) a.set(Vec3(v));
                        if constexpr (std::is_same_v<T, Color>) a.set(Color::fromVec4(v));
                    }
                },
                x.value);
            return;
        case TweenKind::Float:
            if (x.onFloat) x.onFloat(v.x);
            return;
    }
}

void TweenSlot::capture(TweenExtras& x, void* target) {
    set(Started, true);
    const bool rotation = kind == TweenKind::Rotate || kind == TweenKind::LocalRotate;
    if (kind == TweenKind::ShakePosition || kind == TweenKind::ShakeRotation) {
        start = read(x, target);
        return;  // `end` is unused: the path comes back to zero offset
    }
    if (rotation && axisAdd(rotateMode)) {
        // start: the rotation as a quaternion; end: the angles to add.
        const Transform& t = transformOf(target);
        start = vecOf(kind == TweenKind::Rotate ? t.rotation() : t.localRotation());
        if (has(From)) end = -end;  // from "added", back to where it is now
        return;
    }
    // The order matters. At position 5 with end 3, Relative makes end 8, and From then swaps them
    // to run from 8 to 5; without Relative the run is from 3 to 5.
    if (!has(FixedStart)) start = read(x, target);
    if (has(Relative)) end = start + end;
    if (has(From)) std::swap(start, end);
    // Done after the swap, as it depends on the final start. From 350 to 10, end becomes 370, so
    // the blend turns 20 degrees forward instead of 340 back. Relative turns are left alone, so
    // adding 720 still makes two full turns.
    if (rotation && rotateMode == RotateMode::Fast && !has(Relative)) {
        for (int i = 0; i < 3; ++i) end[i] = start[i] + shortestTurn(start[i], end[i]);
    }
}

// f is the eased fraction of this cycle and base the number of whole cycles to add before it.
// Shakes ignore base.
void TweenSlot::apply(TweenExtras& x, void* target, float f, float base) {
    switch (kind) {
        case TweenKind::ShakePosition: {
            // Offsets are taken from the captured start, not the current position, so they don't
            // pile up from frame to frame.
            Vec3 p = Vec3(start) + x.shake.offsetAt(f);
            if (has(Snapping)) p = glm::round(p);
            write(x, target, Vec4(p, 0.f));
            return;
        }
        case TweenKind::ShakeRotation: {
            const Vec3 offset = x.shake.offsetAt(f);
            const Quat q0 = quatOf(start);
            // A zero offset writes the captured rotation itself, so the shake ends exactly where
            // it began, without rounding from the product.
            write(x, target,
                  offset == Vec3(0.f) ? start : vecOf(q0 * Transform::eulerToQuat(offset)));
            return;
        }
        case TweenKind::Rotate:
        case TweenKind::LocalRotate:
            if (axisAdd(rotateMode)) {
                Transform& t = transformOf(target);
                const Quat q0 = quatOf(start);
                // Angles are scaled before conversion, so turns beyond 360 degrees work: end (0,
                // 90, 0) with base 2 and f 0.5 gives 225 degrees about y.
                const Quat add = Transform::eulerToQuat(Vec3(end) * (base + f));
                // Multiplying on the left turns about the fixed outer axes, on the right about the
                // object's own rotated axes.
                const Quat q = rotateMode == RotateMode::WorldAxisAdd ? add * q0 : q0 * add;
                if (kind == TweenKind::Rotate) {
                    t.setRotation(q);
                } else {
                    t.setLocalRotation(q);
                }
                return;
            }
            break;
        default:
            break;
    }
    // start*(1-f) + end*f lands exactly on both ends.
    Vec4 v = start * (1.f - f) + end * f;
    // From 0 to 10 with base 2 and f 0.5, the blend gives 5 and this adds 20, making 25.
    if (base != 0.f) v += (end - start) * base;
    // Only the written value is rounded; start and end keep their fractions, so rounding errors
    // don't build up.
    if (has(Snapping)) v = glm::round(v);
    write(x, target, v);
}
