#pragma once
#include "kit/ScreenContext.h"

#include <vector>

/// Screen 1 until the treehouse hub exists: a row of mini-game icons, each opening its screen.
Object* buildHubPlaceholder(ScreenContext& context);

/// The hub's child that shows the last picture saved in the drawing game: a sprite renderer,
/// empty until then. The drawing game places and fills it; the hub never touches it again.
inline constexpr const char* kHubPictureSlot = "DrawingPicture";
/// The hub's mini-game icons in the order it shows them (objects named "Icon-<screen>").
std::vector<Object*> hubIcons(const Object& hub);
