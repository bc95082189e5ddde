/*
 * Collects device events into state that stays readable for one frame. Events change finger phases
 * and mouse flags as they arrive; beginFrame then drops what has been reported and brings forward
 * what was held back. Each change to the fingers rebuilds touches_, the list the game reads, while
 * swallowed fingers stay tracked but are left out of it. The static readers go through active(),
 * which throws when no input is set.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <stdexcept>

Input* Input::active_ = nullptr;

Input& Input::active() {
    if (!active_) throw std::logic_error("no Engine is running");
    return *active_;
}

int Input::touchCount() { return static_cast<int>(active().touches_.size()); }
// An index outside the list throws std::out_of_range. The reference holds only until the next
// rebuild of the list.
const Touch& Input::getTouch(int i) { return active().touches_.at(i); }
const std::vector<Touch>& Input::touches() { return active().touches_; }
bool Input::getMouseButtonDown(int b) { return active().mouseDown(b); }
bool Input::getMouseButton(int b) { return active().mouseHeld(b); }
bool Input::getMouseButtonUp(int b) { return active().mouseUp(b); }
glm::vec2 Input::mousePosition() { return active().mouse_; }
bool Input::isDesktopDevelopment() { return active().desktopDevelopment_; }
bool Input::getBackDown() { return active().back_; }

void Input::beginFrame() {
    back_ = false;
    // Must come before the loop below: a delayed end becomes Ended there and has to stay readable
    // for this whole frame.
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
        // Deltas count from here, so several moves within a frame add up to one delta.
        f.lastReported = f.position;
    }
    for (int b = 0; b < 3; ++b) {
        down_[b] = downQueued_[b];
        up_[b] = upQueued_[b];
        if (downQueued_[b]) held_[b] = true;
        if (upQueued_[b]) held_[b] = false;
        // The block lifts only once the button is neither held nor being released, so the release
        // of a swallowed press stays hidden too.
        if (mouseSwallowed_[b] && !held_[b] && !up_[b]) mouseSwallowed_[b] = false;
        downQueued_[b] = upQueued_[b] = false;
    }
    rebuildTouches();
}

Input::Finger* Input::finger(std::int64_t deviceId) {
    for (Finger& f : fingers_) {
        // A finger that has ended or is about to no longer matches, so a new press with the same
        // device id in that frame starts a new finger.
        if (f.deviceId == deviceId && f.phase != TouchPhase::Ended &&
            f.phase != TouchPhase::Canceled && !f.endPending && !f.cancelPending) {
            return &f;
        }
    }
    return nullptr;
}

// Ended fingers count as used until beginFrame drops them. With ids 0 and 2 taken, the result is
// 1.
int Input::lowestFreeId() const {
    for (int id = 0;; ++id) {
        bool used = std::any_of(fingers_.begin(), fingers_.end(),
                                [&](const Finger& f) { return f.fingerId == id; });
        if (!used) return id;
    }
}

void Input::fingerDown(std::int64_t deviceId, glm::vec2 screen) {
    if (Finger* f = finger(deviceId)) {  // a repeated down is a move
        fingerMove(deviceId, screen);
        (void)f;
        return;
    }
    fingers_.push_back({deviceId, lowestFreeId(), screen, screen, TouchPhase::Began});
    rebuildTouches();
}

void Input::fingerMove(std::int64_t deviceId, glm::vec2 screen) {
    Finger* f = finger(deviceId);
    if (!f) return;
    f->position = screen;
    // Began stays for the whole frame, or the game would miss the press; the new position still
    // shows.
    if (f->phase != TouchPhase::Began) f->phase = TouchPhase::Moved;
    rebuildTouches();
}

void Input::fingerUp(std::int64_t deviceId, glm::vec2 screen) {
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

void Input::mouseMove(glm::vec2 screen) { mouse_ = screen; }

void Input::mouseButton(int button, bool down) {
    if (!valid(button)) return;
    if (down) {
        // Press and release show in separate frames: a click within one frame sets down now and
        // queues the release, and the next beginFrame turns that into up and clears held.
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
        // A release without a known press is dropped, so no stray up is reported.
        if (!held_[button]) return;
        up_[button] = true;
        held_[button] = false;
    }
}

void Input::swallow() {
    back_ = false;  // the overlay answers the back key too
    for (Finger& f : fingers_) f.swallowed = true;
    for (int b = 0; b < 3; ++b) {
        // A button released in this very frame counts as well, otherwise its up would still reach
        // the game.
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
