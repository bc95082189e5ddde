#pragma once
#include "kit/ScreenContext.h"

#include <vector>

/// The treehouse hub: the princess, the mini-games' icons (one per row of the screen table that
/// has one), the picture slot, the parents' music switch behind the gate and the
/// cross-promotion button; and, outside the hub, the banner's frame and the cross-promotion
/// panel that runs the button. Puts the picture slot into `context.hubPicture`.
Object* buildHubScreen(ScreenContext& context);

/// The name of the hub's child that shows the last picture saved in the drawing game: a sprite
/// renderer, empty until then, on the wall beside the icons.
inline constexpr const char* kHubPictureSlot = "DrawingPicture";
/// The hub's mini-game icons in the order it shows them (objects named "Icon-<screen>").
std::vector<Object*> hubIcons(const Object& hub);
