#pragma once
// UIMask: the UIRect of its object clips every element below it, in drawing and in ray casts.
// Clipping uses the rectangle's axis-aligned box on screen (a turned mask clips to its box).
// A disabled mask clips nothing.
#include "platform/core/Component.h"

class UIMask : public Component {};
