#pragma once
// Travels along way points at a steady speed, optionally turning to face the way it goes, and
// goes round for ever: back from the last point to the first (Circle) or jumping there
// (Restart). onComplete is called once per lap.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

#include <functional>
#include <vector>

class FollowPoints : public Component {
public:
    using onCompleteCallback = std::function<void()>;
    enum class TypeTravel : int { Circle = 0, Restart = 1 };

    onCompleteCallback onComplete;
    TypeTravel typeTravel = TypeTravel::Circle;
    /// World units per second.
    float speed = 5.f;
    bool followWithAngle = true;
    bool playOnAwake = true;
    std::vector<Ref<Transform>> points;
    int currentWayPoint = 0;
    Ref<Transform> targetWayPoint;
    Vec3 tmpPosition{0.f};
    float originalZ = 0.f;
    Vec3 direction{0.f};
    Vec3 originalPosition{0.f};
    /// Degrees.
    float angle = 0.f;
    bool isPlay = false;
    bool isInit = false;

    void awake() override;
    void start() override;
    void update() override;

    void setOnCompleteCallback(onCompleteCallback callback) { onComplete = std::move(callback); }
    void setPoints(std::vector<Ref<Transform>> newPoints);
    void Play() { isPlay = true; }
    void Stop() { isPlay = false; }
    void Reset();
    void setSpeed(float s) { speed = s; }

private:
    void record();
    void jumpTo(const Transform& point);
};
