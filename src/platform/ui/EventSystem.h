#pragma once
// EventSystem: the user interface's pointer, its ray casts and its drawing. The canvases draw in
// a screen pass of the RenderSystem (after the world, before the overlay), registered as soon as
// both systems exist, whichever was added first.
//
// The pointer is the primary touch while a finger is down (the first finger that went down while
// none was tracked, followed until it lifts), otherwise the mouse once it has moved or pressed
// its left button. At earlyUpdate (after input, before time and update) it lays out the
// canvases, casts at the pointer and tells PointerHandler and DragHandler components what the
// pointer did (see those headers).
//
// Ray casts: the graphics under a screen point, topmost first (canvases in reverse draw order,
// inside a canvas reverse tree order). Inactive objects, disabled graphics and canvases,
// graphics with raycastTarget off and points outside an enclosing mask are never hit.
// Main thread only.
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerEvent.h"

class Canvas;
class Object;
class RenderContext;
class UIGraphic;

class EventSystem : public EngineSystem {
public:
    /// Pixels the pointer must move from where it went down before a drag begins.
    static constexpr float kDefaultDragThreshold = 10.f;

    /// Takes in the canvases that were enabled before it was made.
    EventSystem();
    ~EventSystem() override;

    /// The running engine's event system, or null.
    static EventSystem* find();
    /// True when the current event system has a UI element under its pointer (false without one).
    static bool pointerOverUI();

    /// Graphics under a screen point, topmost first. The pointers are valid until objects are
    /// next created or destroyed; do not keep them.
    std::vector<UIGraphic*> raycastAll(Vec2 screenPoint) const;
    /// True when a UI element is under the current pointer.
    bool isPointerOverUI() const;
    /// The current pointer position: the tracked touch, else the mouse.
    Vec2 pointerPosition() const;
    bool isPointerDown() const { return down_; }

    float dragThreshold() const { return dragThreshold_; }
    void setDragThreshold(float pixels) { dragThreshold_ = pixels; }

    /// Canvases register themselves while active and enabled.
    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);
    /// Registered canvases in draw order.
    std::vector<Canvas*> canvases() const;
    /// Lays out every registered canvas for the current screen size.
    void layoutCanvases() const;

    /// Draws every canvas in order into a screen pass, clipped by masks.
    void drawCanvases(RenderContext& context) const;

    void earlyUpdate() override;

private:
    struct Sample {
        bool present = false;   // there is a pointer at all this frame
        bool pressed = false;   // went down this frame
        bool released = false;  // went up this frame
        bool canceled = false;  // the touch was cancelled (release without click)
        bool down = false;      // held (after this frame's events)
        bool touch = false;
        int id = -1;
        Vec2 position{0.f};
    };
    void registerScreenPass();
    Sample readPointer();
    void updateHover(Object* top);
    void press(Object* top);
    void drag();
    void release(Object* top, bool canceled);

    std::vector<Ref<Canvas>> canvases_;
    int screenPass_ = 0;  // id of the RenderSystem pass that draws the canvases, 0 when none
    float dragThreshold_ = kDefaultDragThreshold;
    int touchId_ = -1;         // finger followed as the pointer, -1 when the mouse is the pointer
    bool touchEnded_ = false;  // the followed finger lifted last frame: let it go now
    bool mouseSeen_ = false;
    bool down_ = false;
    bool dragging_ = false;
    PointerEvent event_;
    std::vector<Ref<Object>> hovered_;  // the hovered element and its ancestors, deepest first
    Ref<Object> pressTarget_;
    Ref<Object> dragTarget_;
};
