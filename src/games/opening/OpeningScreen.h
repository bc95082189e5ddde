#pragma once
#include "kit/ScreenContext.h"

/// Screen 0: the treehouse and the play button that opens the hub.
Object* buildOpeningScreen(ScreenContext& context);
