#pragma once
// The cold part of a tween slot: callbacks, value accessors and shake state. Kept apart from
// TweenSlot so the per-frame pass walks only small, plain slots.
#include "platform/core/Math.h"
#include "platform/sequence/Sequence.h"
#include "platform/tween/ShakePath.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <variant>
#include <vector>

struct TweenExtras {
    template <class T>
    struct Accessor {
        std::function<T()> get;
        std::function<void(T)> set;
    };
    using Value = std::variant<std::monostate, Accessor<float>, Accessor<Vec2>, Accessor<Vec3>,
                               Accessor<Color>>;

    Tween::Callback onComplete;
    Tween::Callback onStepComplete;
    std::function<void(float)> onFloat;  // plain float tweens
    Value value;                         // getter/setter tweens
    ShakePath shake;
    /// A sequence awaiting the tween's end, and where its TweenWait takes the outcome.
    struct Waiter {
        SequenceId run;
        bool* completed;
    };
    std::vector<Waiter> waiters;

    void clear() {
        onComplete = nullptr;
        onStepComplete = nullptr;
        onFloat = nullptr;
        value = std::monostate{};
        shake = ShakePath{};
        waiters.clear();
    }
};
