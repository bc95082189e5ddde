#pragma once
// Fits one camera's viewport to a wanted aspect ratio once, when created; an extra background
// camera paints the bars black. The fitted camera and the ratio are shared by every instance:
// the last one created wins.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Rect.h"

class Camera;

class CameraRatio : public Component {
public:
    /// Wanted width / height of this component (16:9 by default).
    float _wantedAspectRatio = 1.7777778f;

    static float wantedAspectRatio;
    static Ref<Camera> cam;
    /// Paints the bars; null while the screen matches the wanted ratio.
    static Ref<Camera> backgroundCam;

    void awake() override;

    static void SetCamera();
    /// The fitted viewport in pixels, truncated.
    static int screenWidth();
    static int screenHeight();
    static int xOffset();
    static int yOffset();
    static Rect screenRect();
    /// The pointer relative to the viewport's bottom-left corner.
    static Vec3 mousePosition();
    /// The pointer clamped to the viewport's pixels.
    static Vec2 guiMousePosition();
};
