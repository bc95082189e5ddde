#pragma once
// Builders for the adults' panels and buttons on a UI canvas: what a scene editor would lay out by
// hand, in the game's look (its outline, rounded shapes and palette; art/ui/). A modal is a root
// object at the world origin (so the canvas below it places itself as a root canvas would)
// holding a world blocker, which keeps taps off the world's touchables while the modal is up, and
// a canvas of its own with a dimmed backdrop and a centred panel that drops in each time it opens.
// The device's back key closes the topmost open modal as its close control does (app/Dialog.h).
//
// Canvas units: the canvas matches the screen's height at kCanvasHeight units, so a panel that
// fits kCanvasMinWidth x kCanvasHeight fits every screen from 4:3 to 21:9.
#include "platform/core/Math.h"

#include <functional>
#include <string>

class Canvas;
class Object;
class UIImage;
class UIRect;
class UIText;

namespace kit {

constexpr float kCanvasHeight = 770.f;
/// The canvas's width at 4:3, the narrowest screen.
constexpr float kCanvasMinWidth = kCanvasHeight * 4.f / 3.f;
/// The least a control measures each way: 48 dp on a phone with 2.57 pixels a dp and 1080
/// pixels of height is 88 units, rounded up.
constexpr float kMinControl = 96.f;

/// The palette of the adults' corner, from the game's art.
namespace palette {
inline constexpr Color kInk = Color::rgba8(0x3B, 0x2A, 0x4A);  // the art's outline
inline constexpr Color kButton = Color::rgba8(0xFF, 0xD9, 0x6A);
inline constexpr Color kKey = Color::rgba8(0xFF, 0xC9, 0x9E);
inline constexpr Color kChoice = Color::rgba8(0xB8, 0xE0, 0xFF);
inline constexpr Color kPlate = Color::rgba8(0x5B, 0x4A, 0x6E);
inline constexpr Color kPaper = Color::rgba8(0xFF, 0xFF, 0xFF);
}  // namespace palette

/// A root canvas object of its own, matching the screen's height.
Canvas* uiCanvas(const std::string& name, Object* parent, int sortOrder);

struct Modal {
    Object* root;
    Canvas* canvas;
    UIRect* panel;
};
/// A modal, active; the caller deactivates it until it is wanted. `sortOrder` also ranks it for
/// the back key.
Modal uiModal(const std::string& name, Vec2 panelSize, int sortOrder);
/// Closes an open modal as its close control does, without the control's own action: the
/// panel slides out, then the modal hides.
void uiCloseModal(Object& modalRoot);

/// A text in a rectangle centred at `position` of its parent; it does not catch the pointer.
UIText* uiText(const std::string& name, Object* parent, Vec2 position, Vec2 size, float fontSize,
               const std::string& text = {});
/// A rounded plate of `colour` behind other elements; it does not catch the pointer.
UIImage* uiPlate(const std::string& name, Object* parent, Vec2 position, Vec2 size,
                 const Color& colour);

struct ButtonStyle {
    Color fill = palette::kButton;
    /// The shared click on the press; off where the press has a sound of its own.
    bool click = true;
    /// Art drawn at the button's left, the caption beside it.
    std::string icon;
    /// The caption's; 0 sizes it to the button's height.
    float fontSize = 0;
};
/// A rounded button with a caption that runs `onPress` (if any) on the frame the finger goes
/// down, darker while it is held.
UIRect* uiButton(const std::string& name, Object* parent, Vec2 position, Vec2 size,
                 const std::string& caption, std::function<void()> onPress,
                 const ButtonStyle& style = {});
/// Adds an action to a button that uiButton made.
void onPress(UIRect& button, std::function<void()> action);

/// The close control at the modal panel's top right corner: runs `before` (if any), then closes
/// the modal (uiCloseModal). The back key presses it, click and all.
UIRect* uiCloseButton(const Modal& modal, std::function<void()> before = {});

}  // namespace kit
