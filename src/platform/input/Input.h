#pragma once
// The frame's touches and mouse state, in screen pixels with the origin at the bottom left.
// Finger ids are 0, 1, ... in the order fingers go down, the lowest free id reused, whatever
// ids the device gives. A finger that goes down and up within one frame is reported as began
// in that frame and ended in the next, so no press is lost.
//
// The static readers read the active input: the running engine's, which it sets while it exists.
// They throw std::logic_error when there is none. Main thread only.
#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <vector>

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.f};
    glm::vec2 deltaPosition{0.f};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // --- what game code reads (the active input) ---
    static int touchCount();
    static const Touch& getTouch(int i);
    static const std::vector<Touch>& touches();
    static bool getMouseButtonDown(int button);
    static bool getMouseButton(int button);
    static bool getMouseButtonUp(int button);
    static glm::vec2 mousePosition();
    /// True in the desktop development build, where mouse input stands in for a finger.
    static bool isDesktopDevelopment();
    /// The device's back key (Escape on desktop) went down this frame.
    static bool getBackDown();

    /// Makes this the input the static readers read (null: none); the engine does it.
    static void setActive(Input* input) { active_ = input; }

    // --- what backends feed (device ids are the OS's own) ---
    /// Starts a new frame: ended/cancelled touches leave, began/moved ones become stationary.
    void beginFrame();
    void fingerDown(std::int64_t deviceId, glm::vec2 screen);
    void fingerMove(std::int64_t deviceId, glm::vec2 screen);
    void fingerUp(std::int64_t deviceId, glm::vec2 screen);
    void fingerCancel(std::int64_t deviceId);
    void mouseMove(glm::vec2 screen);
    void mouseButton(int button, bool down);
    void backKey() { back_ = true; }
    void setDesktopDevelopment(bool on) { desktopDevelopment_ = on; }
    /// An overlay above the game (a full-screen ad) took the pointer: the game sees none of this
    /// frame's touches, mouse presses and back key, nor the rest of those touches and presses
    /// later.
    void swallow();

    const std::vector<Touch>& frameTouches() const { return touches_; }
    bool mouseDown(int b) const { return valid(b) && down_[b] && !mouseSwallowed_[b]; }
    bool mouseHeld(int b) const { return valid(b) && held_[b] && !mouseSwallowed_[b]; }
    bool mouseUp(int b) const { return valid(b) && up_[b] && !mouseSwallowed_[b]; }
    glm::vec2 mouse() const { return mouse_; }
    bool desktopDevelopment() const { return desktopDevelopment_; }
    bool backDown() const { return back_; }

private:
    struct Finger {
        std::int64_t deviceId;
        int fingerId;
        glm::vec2 position;
        glm::vec2 lastReported;
        TouchPhase phase;
        bool endPending = false;  // went up in the frame it went down
        bool cancelPending = false;
        bool swallowed = false;  // taken by an overlay: never shown to the game
    };
    static bool valid(int b) { return b >= 0 && b < 3; }
    static Input& active();
    Finger* finger(std::int64_t deviceId);
    int lowestFreeId() const;
    void rebuildTouches();

    static Input* active_;
    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    std::array<bool, 3> down_{}, held_{}, up_{};
    std::array<bool, 3> downQueued_{}, upQueued_{};
    glm::vec2 mouse_{0.f};
    bool desktopDevelopment_ = false;
    bool back_ = false;
    std::array<bool, 3> mouseSwallowed_{};
};
