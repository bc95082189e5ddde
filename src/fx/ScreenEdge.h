#pragma once
// Where an element goes to leave the screen by one edge: its position moved by the screen's
// height (Top, Bottom) or width (Right, Left), in the element's own units: pixels for a
// canvas element, world units of the main camera's view for a scene object.
#include "platform/core/Math.h"

class Object;

enum class ScreenEdge : int { Top = 0, Right = 1, Bottom = 2, Left = 3 };

Vec2 screenEdgeOffset(const Object& element, Vec2 position, ScreenEdge edge);
/// The position as a 2D point, and a 2D point placed keeping the object's z.
Vec2 position2D(const Object& o);
void setPosition2D(Object& o, Vec2 p);
