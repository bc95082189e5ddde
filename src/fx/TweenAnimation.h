#pragma once
// What AnimateUI and AnimateGameObject share: the settings of one looping (or not) tween, the
// two-phase back-and-forth movement, and the configuration every tween they build gets.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <string>

enum class OrientationType : int { X = 0, Y = 1 };

class TweenAnimation : public Component {
public:
    Ease ease = Ease::OutQuad;
    float duration = 1.f;
    float delay = 0.f;
    /// false: the tween is built paused.
    bool playInit = true;
    bool repeat = false;
    bool infinite = false;
    int loops = 2;
    LoopType loopType = LoopType::Restart;
    /// A back-and-forth movement starts in the negative direction.
    bool invertedInit = false;
    OrientationType transitionOrientation = OrientationType::X;
    /// Distance of the back-and-forth movement.
    float transitionRange = 1.f;
    /// Target uniform scale of the pulse.
    float scale = 1.5f;
    /// Degrees.
    float rotationRange = 0.f;
    RotateMode rotateMode = RotateMode::Fast;
    Tween tweener;

protected:
    /// Ease, loops (or `onDone` when not repeating), delay, the id and the pause.
    void configure(Tween& t, const std::string& idPrefix, std::function<void()> onDone);
    /// Half the range one way, then the whole range back and forth on one axis of the local
    /// (or world) position; `turn` runs before phase two and after every cycle of it.
    void transition(bool local, const std::string& idPrefix, std::function<void()> turn,
                    std::function<void()> onDone);
    /// A turn to (0, 0, z + degrees), z being the local position's z.
    Tween rotateBy(float degrees);
    /// The uniform scale to `scale`.
    Tween pulse();
    float sign() const { return invertedInit ? -1.f : 1.f; }
};
