#pragma once
#include "kit/ScreenContext.h"

/// Screen 5: the sheet, the palette of six pencils and an eraser, and the save and delete
/// controls. Built after the hub, whose picture slot it fills.
Object* buildDrawingScreen(ScreenContext& context);
