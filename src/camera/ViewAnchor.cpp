/*
 * Offsets the object from the camera's position by the view's half extents less the inset, keeping
 * its own z. With half extents of 8 by 4.5, corner (-1, 1) and inset (1, 1), it lands 7 left of
 * and 3.5 above the camera.
 */
#include "camera/ViewAnchor.h"

#include "platform/render/Camera.h"

void ViewAnchor::place() {
    const Camera* cam = Camera::main();
    if (!cam) return;
    const float halfHeight = cam->orthographicSize();
    const Vec2 half{halfHeight * cam->aspect(), halfHeight};
    const Vec3 eye = cam->transform().position();
    const float z = transform().position().z;
    transform().setPosition(
        {eye.x + corner.x * (half.x - inset.x), eye.y + corner.y * (half.y - inset.y), z});
}
