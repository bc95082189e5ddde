#pragma once
class Object;

namespace TakeOutGameObject {
/// Puts the object one rendered width beyond the right edge of the main camera's view, keeping
/// its y and z.
void Right(Object& gameObject);
}  // namespace TakeOutGameObject
