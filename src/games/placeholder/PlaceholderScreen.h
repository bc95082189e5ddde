#pragma once
#include "kit/ScreenContext.h"

/// A screen that is not built yet: its controller only shows and hides it.
Object* buildPlaceholderScreen(ScreenContext& context, const char* name);
