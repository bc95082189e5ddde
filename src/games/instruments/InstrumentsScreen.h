#pragma once
#include "kit/ScreenContext.h"

/// Screen 4: the princess with the guitar, the maracas or the drum, and the icons of the other two.
Object* buildInstrumentsScreen(ScreenContext& context);
