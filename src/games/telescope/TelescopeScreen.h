#pragma once
#include "kit/ScreenContext.h"

/// Screen 7: a wide landscape seen through the telescope; a finger on it pans the view.
Object* buildTelescopeScreen(ScreenContext& context);
