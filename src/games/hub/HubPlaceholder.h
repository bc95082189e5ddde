#pragma once
#include "kit/ScreenContext.h"

/// Screen 1 until the treehouse hub exists: a row of mini-game icons, each opening its screen.
Object* buildHubPlaceholder(ScreenContext& context);
