#pragma once
#include "kit/ScreenContext.h"

/// Screen 3: the meadow with the creatures, the two bottles and the fireworks of the celebration.
Object* buildInsectsScreen(ScreenContext& context);
