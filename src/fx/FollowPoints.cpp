/*
 * Moves an object from way point to way point in x and y while its z stays at the recorded value.
 * awake() records the starting place, start() puts the object on the first point, and update()
 * advances it and picks the next target on arrival. setPoints() can replace the route at any time,
 * even before awake().
 */
#include "fx/FollowPoints.h"

#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

void FollowPoints::record() {
    tmpPosition = originalPosition = transform().position();
    originalZ = tmpPosition.z;
}

void FollowPoints::awake() {
    // If setPoints() came first, the object already stands on a way point, and recording now would
    // lose its original place.
    if (!isInit) record();
    currentWayPoint = 0;
    isPlay = playOnAwake;
}

void FollowPoints::start() {
    if (points.size() > 1 && points[std::size_t(currentWayPoint)]) {
        targetWayPoint = points[std::size_t(currentWayPoint)];
        jumpTo(*targetWayPoint);
    } else {
        isPlay = false;
    }
}

void FollowPoints::jumpTo(const Transform& point) {
    const Vec3 p = point.position();
    transform().setPosition({p.x, p.y, originalZ});
}

void FollowPoints::update() {
    if (points.size() <= 1 || !isPlay) return;
    const Transform* goal = targetWayPoint.get();
    if (!goal) return;
    const float dt = Time::deltaTime();
    const Vec3 at = transform().position(), to = goal->position();
    direction = to - at;
    if (followWithAngle) {
        angle = std::atan2(direction.y, direction.x) * 57.29578f;
        const Quat aim = Transform::eulerToQuat({0.f, 0.f, angle});
        // The turn covers a share of the remaining angle, about 0.27 at 60 frames a second; the
        // cap stops it overshooting on frames longer than 1/16 s.
        transform().setRotation(glm::slerp(transform().rotation(), aim, std::min(1.f, dt * 16.f)));
    }
    const Vec2 d{direction.x, direction.y};
    const float len = glm::length(d), stepLength = speed * dt;
    // The last step lands exactly on the point, which is what makes the equality test below
    // dependable.
    const Vec2 next =
        len <= stepLength ? Vec2(to.x, to.y) : Vec2(at.x, at.y) + d / len * stepLength;
    transform().setPosition({next.x, next.y, originalZ});
    if (next != Vec2(to.x, to.y)) return;

    // With three points the index runs 0, 1, 2 and wraps at 3. After a Restart jump the target is
    // the point the object stands on, so the next update counts as an arrival and moves on to
    // point 1.
    if (++currentWayPoint >= int(points.size())) {
        currentWayPoint = 0;
        if (onComplete) onComplete();
        if (typeTravel == TypeTravel::Restart && points[0]) jumpTo(*points[0]);
    }
    targetWayPoint = points[std::size_t(currentWayPoint)];
}

// isPlay is left alone: a follower that start() stopped for want of points also needs Play().
void FollowPoints::setPoints(std::vector<Ref<Transform>> newPoints) {
    if (!isInit) record();
    isInit = true;
    points = std::move(newPoints);
    if (points.size() > 1 && points[0]) {
        currentWayPoint = 0;
        targetWayPoint = points[0];
        jumpTo(*targetWayPoint);
    }
}

void FollowPoints::Reset() {
    transform().setPosition({originalPosition.x, originalPosition.y, originalZ});
}
