#pragma once
#include "content/ScreenContext.h"

/// Screen 0: the treehouse and the play button that opens the hub.
Object* buildOpeningScreen(ScreenContext& context);
/// A screen that is not built yet: its controller only shows and hides it.
Object* buildPlaceholderScreen(ScreenContext& context, const char* name);
