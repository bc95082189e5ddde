#pragma once
// A marker component for UI roots; it has no fields and no behaviour.
#include "platform/core/Component.h"

class GameUI : public Component {};
