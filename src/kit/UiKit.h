#pragma once
// Builders for modal panels on a UI canvas: what a scene editor would lay out by hand. A modal is
// a root object at the world origin (so the canvas below it places itself as a root canvas
// would) holding a world blocker, which keeps taps off the world's touchables while the modal is
// up, and a canvas of its own with a dimmed backdrop and a centred panel.
//
// Canvas units: the canvas matches the screen's height at kCanvasHeight units, so a panel that
// fits kCanvasMinWidth x kCanvasHeight fits every screen from 4:3 to 21:9.
#include "platform/core/Math.h"

#include <functional>
#include <string>

class Canvas;
class Object;
class UIRect;
class UIText;

namespace kit {

constexpr float kCanvasHeight = 770.f;
/// The canvas's width at 4:3, the narrowest screen.
constexpr float kCanvasMinWidth = kCanvasHeight * 4.f / 3.f;

/// A root canvas object of its own, matching the screen's height.
Canvas* uiCanvas(const std::string& name, Object* parent, int sortOrder);

struct Modal {
    Object* root;
    Canvas* canvas;
    UIRect* panel;
};
/// A modal, active; the caller deactivates it until it is wanted.
Modal uiModal(const std::string& name, Vec2 panelSize, int sortOrder);

/// A text in a rectangle centred at `position` of its parent; it does not catch the pointer.
UIText* uiText(const std::string& name, Object* parent, Vec2 position, Vec2 size, float fontSize,
               const std::string& text = {});
/// A plain coloured button with a caption that runs `onPress` on the frame the finger goes down.
UIRect* uiButton(const std::string& name, Object* parent, Vec2 position, Vec2 size,
                 const std::string& caption, std::function<void()> onPress);

/// The close control at a panel's top right corner: runs `before` (if any), then hides `modal`.
UIRect* uiCloseButton(UIRect& panel, Object* modal, std::function<void()> before = {});

}  // namespace kit
