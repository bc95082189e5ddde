#pragma once
// The main camera every scene of the game shows itself through: kit::view::kWidth units across
// from 4:3 to 21:9, bars of `color` beyond 21:9, cleared to `color`.
#include "platform/core/Math.h"

class Object;

Object* buildMainCamera(const Color& color);
