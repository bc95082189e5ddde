#pragma once
// Tweens: timed changes of a transform, a colour or any value, advanced by the TweenManager once
// a frame after sequences resume (needs `engine.addSystem(std::make_unique<TweenManager>())`).
//
//   tween::moveX(transform(), 15.f, 1.5f).ease(Ease::OutBack).onComplete([this] { arrived(); });
//
// A Tween is a small handle (index + generation): copy it freely and keep it across frames. Once
// its tween is killed or has finished with auto-kill on (the default), every call on it does
// nothing. Targets are held as handles: a tween whose target is destroyed dies quietly, without
// callbacks. A tween only consumes time that passes after it was made (or restarted), so one of
// duration d made at game time T ends on the first frame whose time reaches T + d.
// Callbacks run on the main thread during the manager's pass; one that throws is logged and the
// pass goes on. Tweens made or killed from a callback take effect after the pass.
#include "platform/base/SlotPool.h"
#include "platform/core/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenTarget.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <string_view>

class Component;
class Object;

enum class LoopType : std::uint8_t {
    Restart,     // every cycle starts from the start value
    Yoyo,        // odd cycles go forth, even cycles play back to the start
    Incremental  // every cycle adds the change once more
};

/// How a rotation tween reaches its Euler angles.
enum class RotateMode : std::uint8_t {
    Fast,           // each angle the shortest way (350 -> 10 turns +20)
    FastBeyond360,  // each angle by the plain difference, so 720 turns twice
    WorldAxisAdd,   // the angles are added about the axes of the tween's space (world, or parent)
    LocalAxisAdd    // the angles are added about the target's own axes
};

class Tween {
public:
    using Callback = std::function<void()>;

    /// The null handle: every call does nothing.
    Tween() = default;

    /// Default OutQuad.
    Tween& ease(Ease e);
    /// `count` cycles (-1 endless, 0 reads as 1).
    Tween& loops(int count, LoopType type = LoopType::Restart);
    /// Seconds before it starts; start values are read when the delay is over.
    Tween& delay(float seconds);
    Tween& id(int id);
    Tween& id(std::string_view id);
    Tween& pause();
    Tween& play();
    /// Back to the start value of the first cycle and playing (also after it finished, when
    /// auto-kill is off).
    Tween& restart(bool includeDelay = true);
    /// Off: a finished tween stays (not playing) and can be restarted.
    Tween& autoKill(bool on);
    /// Once, when the last cycle ends (never for endless loops, unless killed with complete).
    Tween& onComplete(Callback f);
    /// After every cycle, the last included (before onComplete).
    Tween& onStepComplete(Callback f);
    /// Advances with unscaled time (ignores the time scale).
    Tween& unscaled(bool on = true);
    /// The given value is an offset from the start value. Call before from().
    Tween& relative(bool on = true);
    /// Runs from the given value to the target's present value; jumps there now.
    Tween& from();
    /// Rounds positions and values to whole numbers.
    Tween& snapping(bool on = true);
    /// Links a tween that has no target of its own (value tweens, a HasColor that is not a
    /// component) to an object or component: it dies with it and tween::kill(it) finds it.
    Tween& target(const Object* o);
    Tween& target(const Component* c);

    /// Not killed (finished tweens with auto-kill off stay active).
    bool isActive() const;
    /// Active, not paused and not finished (a tween waiting out its delay is playing).
    bool isPlaying() const;
    bool isComplete() const;
    int completedLoops() const;
    /// Kills it; with `complete` it first jumps to its end value and runs onComplete.
    void kill(bool complete = false);

    bool operator==(const Tween&) const = default;
    /// The manager's slot of this tween.
    SlotId slot() const { return slot_; }
    std::uint32_t index() const { return slot_.index; }
    std::uint32_t generation() const { return slot_.generation; }

private:
    friend class TweenManager;
    explicit Tween(SlotId slot) : slot_(slot) {}

    SlotId slot_;
};

namespace tween {

// --- transforms (world position, local position, local scale, rotation) ---------------------
Tween move(TweenTarget target, const Vec3& to, float duration);
Tween moveX(TweenTarget target, float to, float duration);
Tween moveY(TweenTarget target, float to, float duration);
Tween moveZ(TweenTarget target, float to, float duration);
Tween localMove(TweenTarget target, const Vec3& to, float duration);
Tween localMoveX(TweenTarget target, float to, float duration);
Tween localMoveY(TweenTarget target, float to, float duration);
Tween localMoveZ(TweenTarget target, float to, float duration);
Tween scale(TweenTarget target, const Vec3& to, float duration);
Tween scale(TweenTarget target, float uniform, float duration);
/// To world Euler angles (degrees).
Tween rotate(TweenTarget target, const Vec3& euler, float duration,
             RotateMode mode = RotateMode::Fast);
Tween localRotate(TweenTarget target, const Vec3& euler, float duration,
                  RotateMode mode = RotateMode::Fast);

// --- shakes: local position / rotation around where they start, back there at the end --------
// vibrato = legs per second, randomness in degrees (0..180). Default ease Linear. The path comes
// from the engine's Random, so a seeded run repeats. A float position strength shakes x and y
// only (z would change draw order); a float rotation strength shakes all three angles.
Tween shakePosition(TweenTarget target, float duration, const Vec3& strength, int vibrato = 10,
                    float randomness = 90.f, bool snapping = false, bool fadeOut = true);
Tween shakePosition(TweenTarget target, float duration, float strength = 1.f, int vibrato = 10,
                    float randomness = 90.f, bool snapping = false, bool fadeOut = true);
Tween shakeRotation(TweenTarget target, float duration, const Vec3& strength, int vibrato = 10,
                    float randomness = 90.f, bool fadeOut = true);
Tween shakeRotation(TweenTarget target, float duration, float strength = 90.f, int vibrato = 10,
                    float randomness = 90.f, bool fadeOut = true);

// --- colours: anything that implements HasColor (a component is held by handle) -------------
Tween color(HasColor& target, const Color& to, float duration);
/// Alpha only; the other channels are left as they are each frame.
Tween fade(HasColor& target, float alpha, float duration);

// --- values ----------------------------------------------------------------------------------
template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, Vec2> || std::same_as<T, Vec3> ||
    std::same_as<T, Color>;

namespace detail {
Tween value(std::function<float()> get, std::function<void(float)> set, float to, float d);
Tween value(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, float d);
Tween value(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float d);
Tween value(std::function<Color()> get, std::function<void(Color)> set, Color to, float d);
}  // namespace detail

/// From get() (read when it starts) to `to`, handing each step to set(). The type follows `to`.
template <TweenValue T, class Get, class Set>
Tween value(Get&& get, Set&& set, const T& to, float duration) {
    return detail::value(std::function<T()>(std::forward<Get>(get)),
                         std::function<void(T)>(std::forward<Set>(set)), to, duration);
}
/// From `from` to `to`, handing each step to onUpdate.
Tween to(float from, float to, float duration, std::function<void(float)> onUpdate);

// --- control ---------------------------------------------------------------------------------
/// Kills every tween of the target (the object's transform tweens, or a component's colour or
/// linked tweens) without completion callbacks unless `complete`. Returns how many.
int kill(TweenTarget target, bool complete = false);
int kill(const Component* target, bool complete = false);
int killById(int id, bool complete = false);
int killById(std::string_view id, bool complete = false);
/// Whether the target has a tween that is active and not finished.
bool isTweening(TweenTarget target);
bool isTweening(const Component* target);

}  // namespace tween
