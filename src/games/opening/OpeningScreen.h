#pragma once
#include "kit/ScreenContext.h"
#include "platform/core/Math.h"

class TextMesh;

/// The colour the game's name is written in, wherever it shows.
inline constexpr Color kTitleColour = Color::rgba8(0x5B, 0x2A, 0x86);

/// Screen 0: the treehouse, the game's name and the play button that opens the hub.
Object* buildOpeningScreen(ScreenContext& context);

/// The game's name under `parent`, in the sky the opening art leaves for it left of the
/// treehouse; the splash shows it in the same place over the same art.
TextMesh* buildOpeningTitle(Object& parent);
