#pragma once
// One tween's hot state in the manager's pool, and how each kind of tween reads and writes its
// target. Plain data: the manager owns the slots and their generations; handles (Tween) name
// them by index and generation. Main thread only.
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

#include <cstddef>
#include <cstdint>

struct TweenExtras;

enum class TweenKind : std::uint8_t {
    Move,           // world position (axis -1 = all, else one coordinate)
    LocalMove,      // local position
    Scale,          // local scale
    Rotate,         // world rotation
    LocalRotate,    // local rotation
    ShakePosition,  // local position around its start
    ShakeRotation,  // local rotation around its start
    Color,          // HasColor, all channels
    Fade,           // HasColor, alpha only
    Value,          // getter/setter
    Float,          // fixed from/to, onUpdate
};

/// What the target handle names: decides how it is resolved and how a failure is reported.
enum class TweenTargetType : std::uint8_t { None, Object, Component };

struct alignas(64) TweenSlot {
    enum Flag : std::uint16_t {
        Live = 1 << 0,
        Playing = 1 << 1,
        Started = 1 << 2,  // start values captured (after the delay)
        Complete = 1 << 3,
        AutoKill = 1 << 4,
        Unscaled = 1 << 5,
        Relative = 1 << 6,
        From = 1 << 7,
        Snapping = 1 << 8,
        FixedStart = 1 << 9,  // start given at creation, not read from the target
        HasId = 1 << 10,
        UsesExtras = 1 << 11,  // callbacks, accessors or a shake path to clear on release
    };

    // --- first cache line: all that a plain step reads ------------------------------------
    std::uint16_t flags = 0;
    TweenKind kind = TweenKind::Float;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    RotateMode rotateMode = RotateMode::Fast;
    std::int8_t axis = -1;
    TweenTargetType targetType = TweenTargetType::None;
    std::uint32_t bornFrame = 0;  // frame the tween was made or restarted in (low bits)
    float duration = 0;
    float delayLeft = 0;
    float time = 0;  // position inside the current cycle, 0..duration
    HandleId target;
    Vec4 start{0.f};
    Vec4 end{0.f};  // before start-up: the value given to the builder
    // --- the rest ---------------------------------------------------------------------------
    std::uint16_t version = 0;  // bumped by restart, so a pass notices a callback restarted it
    std::int32_t loops = 1;     // -1 endless
    std::int32_t completedLoops = 0;
    float delay = 0;
    HasColor* color = nullptr;  // Color/Fade; valid while `target` resolves (or always, if None)
    std::int64_t id = 0;

    bool has(Flag f) const { return (flags & f) != 0; }
    void set(Flag f, bool on) { flags = on ? (flags | f) : (flags & ~f); }

    /// Reads the start values from the target (`target` is the resolved handle, may be null for
    /// targetless tweens) and settles `end` for relative/from/rotation modes.
    void capture(TweenExtras& x, void* target);
    /// Writes the value at eased progress f of the current cycle; `base` whole cycles of change
    /// are added first (incremental loops).
    void apply(TweenExtras& x, void* target, float f, float base);

    /// A move or scale without snapping: applyToTransform() does it (when no cycles of change
    /// are to be added), without the extras.
    bool plainTransform() const { return kind <= TweenKind::Scale && !has(Snapping); }
    // Inline: this is the per-frame pass's common case.
    void applyToTransform(Transform& t, float f) const {
        // start*(1-f) + end*f lands exactly on both ends.
        if (axis >= 0) {
            const float v = start.x * (1.f - f) + end.x * f;
            Vec3 p = kind == TweenKind::Move ? t.position() : t.localPosition();
            (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
            if (kind == TweenKind::Move) {
                t.setPosition(p);
            } else {
                t.setLocalPosition(p);
            }
            return;
        }
        const Vec3 v = Vec3(start) * (1.f - f) + Vec3(end) * f;
        if (kind == TweenKind::Move) {
            t.setPosition(v);
        } else if (kind == TweenKind::LocalMove) {
            t.setLocalPosition(v);
        } else {
            t.setLocalScale(v);
        }
    }

private:
    Vec4 read(TweenExtras& x, void* target) const;
    void write(TweenExtras& x, void* target, const Vec4& v) const;
};

static_assert(offsetof(TweenSlot, version) == 64, "a plain step reads one cache line");
