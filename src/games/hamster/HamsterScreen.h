#pragma once
#include "kit/ScreenContext.h"

/// Screen 2: the meadow where hamsters come to be fed, with the three food places and the
/// fireworks of the celebration.
Object* buildHamsterScreen(ScreenContext& context);
