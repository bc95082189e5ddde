/*
 * Each frame turns the pointer into a world point and moves the object part of the way there,
 * keeping its z.
 */
#include "content/demo/PointerFollower.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

#include <algorithm>

void PointerFollower::update() {
    const Camera* cam = Camera::main();
    if (!cam) return;
    Vec2 screen;
    if (Input::touchCount() > 0) {
        screen = Input::getTouch(0).position;
        seen_ = true;
    } else {
        screen = Input::mousePosition();
        if (screen != lastMouse_) seen_ = true;
        lastMouse_ = screen;
    }
    if (!seen_) return;
    const Vec3 here = transform().position();
    const Vec3 target = cam->screenToWorld(Vec3(screen, 0.f));
    // At 60 frames per second this is 8 / 60, about 0.13 of the gap; the clamp stops a long frame
    // from overshooting.
    const float t = std::clamp(sharpness * Time::deltaTime(), 0.f, 1.f);
    transform().setPosition(Vec3(glm::mix(Vec2(here), Vec2(target), t), here.z));
}
