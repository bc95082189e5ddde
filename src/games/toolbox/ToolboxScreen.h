#pragma once
#include "kit/ScreenContext.h"

/// Screen 6: the workshop wall with the two boards, the nails and the hammer.
Object* buildToolboxScreen(ScreenContext& context);
