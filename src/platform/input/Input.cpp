#include "platform/input/Input.h"

#include "platform/core/Engine.h"

#include <algorithm>

int Input::touchCount() { return static_cast<int>(Engine::current().input().touches_.size()); }
const Touch& Input::getTouch(int i) { return Engine::current().input().touches_.at(i); }
const std::vector<Touch>& Input::touches() { return Engine::current().input().touches_; }
bool Input::getMouseButtonDown(int b) { return Engine::current().input().mouseDown(b); }
bool Input::getMouseButton(int b) { return Engine::current().input().mouseHeld(b); }
bool Input::getMouseButtonUp(int b) { return Engine::current().input().mouseUp(b); }
Vec2 Input::mousePosition() { return Engine::current().input().mouse_; }
bool Input::isDesktopDevelopment() { return Engine::current().input().desktopDevelopment_; }
bool Input::getBackDown() { return Engine::current().input().back_; }

void Input::beginFrame() {
    back_ = false;
    std::erase_if(fingers_, [](const Finger& f) {
        return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled;
    });
    for (Finger& f : fingers_) {
        if (f.cancelPending) {
            f.phase = TouchPhase::Canceled;
            f.cancelPending = false;
        } else if (f.endPending) {
            f.phase = TouchPhase::Ended;
            f.endPending = false;
        } else {
            f.phase = TouchPhase::Stationary;
        }
        f.lastReported = f.position;
    }
    for (int b = 0; b < 3; ++b) {
        down_[b] = downQueued_[b];
        up_[b] = upQueued_[b];
        if (downQueued_[b]) held_[b] = true;
        if (upQueued_[b]) held_[b] = false;
        if (mouseSwallowed_[b] && !held_[b] && !up_[b]) mouseSwallowed_[b] = false;
        downQueued_[b] = upQueued_[b] = false;
    }
    rebuildTouches();
}

Input::Finger* Input::finger(std::int64_t deviceId) {
    for (Finger& f : fingers_) {
        if (f.deviceId == deviceId && f.phase != TouchPhase::Ended &&
            f.phase != TouchPhase::Canceled && !f.endPending && !f.cancelPending) {
            return &f;
        }
    }
    return nullptr;
}

int Input::lowestFreeId() const {
    for (int id = 0;; ++id) {
        bool used = std::any_of(fingers_.begin(), fingers_.end(),
                                [&](const Finger& f) { return f.fingerId == id; });
        if (!used) return id;
    }
}

void Input::fingerDown(std::int64_t deviceId, Vec2 screen) {
    if (Finger* f = finger(deviceId)) {  // a repeated down is a move
        fingerMove(deviceId, screen);
        (void)f;
        return;
    }
    fingers_.push_back({deviceId, lowestFreeId(), screen, screen, TouchPhase::Began});
    rebuildTouches();
}

void Input::fingerMove(std::int64_t deviceId, Vec2 screen) {
    Finger* f = finger(deviceId);
    if (!f) return;
    f->position = screen;
    if (f->phase != TouchPhase::Began) f->phase = TouchPhase::Moved;
    rebuildTouches();
}

void Input::fingerUp(std::int64_t deviceId, Vec2 screen) {
    Finger* f = finger(deviceId);
    if (!f) return;
    f->position = screen;
    if (f->phase == TouchPhase::Began) {
        f->endPending = true;  // report the press now, the release next frame
    } else {
        f->phase = TouchPhase::Ended;
    }
    rebuildTouches();
}

void Input::fingerCancel(std::int64_t deviceId) {
    Finger* f = finger(deviceId);
    if (!f) return;
    if (f->phase == TouchPhase::Began) {
        f->cancelPending = true;
    } else {
        f->phase = TouchPhase::Canceled;
    }
    rebuildTouches();
}

void Input::mouseMove(Vec2 screen) { mouse_ = screen; }

void Input::mouseButton(int button, bool down) {
    if (!valid(button)) return;
    if (down) {
        if (up_[button]) {  // released earlier in this frame: press again next frame
            downQueued_[button] = true;
            return;
        }
        down_[button] = true;
        held_[button] = true;
    } else {
        if (down_[button]) {  // pressed in this same frame: release next frame
            upQueued_[button] = true;
            return;
        }
        if (!held_[button]) return;
        up_[button] = true;
        held_[button] = false;
    }
}

void Input::swallow() {
    back_ = false;  // the overlay answers the back key too
    for (Finger& f : fingers_) f.swallowed = true;
    for (int b = 0; b < 3; ++b) {
        if (held_[b] || down_[b] || up_[b]) mouseSwallowed_[b] = true;
    }
    rebuildTouches();
}

void Input::rebuildTouches() {
    touches_.clear();
    for (const Finger& f : fingers_) {
        if (f.swallowed) continue;
        touches_.push_back({f.fingerId, f.position, f.position - f.lastReported, f.phase});
    }
}
