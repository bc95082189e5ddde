#pragma once
// Base of the camera fitters that keep a design width of artwork visible: the fields they share
// and the tween that moves that width. The camera is the one on the same object, taken on awake.
#include "platform/core/Component.h"
#include "platform/render/Camera.h"

class WidthFittedCamera : public Component {
public:
    /// Design width in artwork pixels.
    int targetWidth;
    /// Artwork pixels per world unit.
    float pixelsToUnits = 100.f;
    /// Design height in artwork pixels of the last fitting.
    int height = 0;
    Ref<Camera> camera;

    /// Tweens targetWidth to `newTargetWidth` over `time` seconds with the default ease; each
    /// step stores the value truncated.
    void setTargetWidth(int newTargetWidth, float time);

    void awake() override { camera = getComponent<Camera>(); }

protected:
    explicit WidthFittedCamera(int defaultWidth) : targetWidth(defaultWidth) {}
    /// Orthographic size showing `designHeight` artwork pixels.
    float sizeFor(float designHeight) const { return designHeight / pixelsToUnits * 0.5f; }
    /// Sets the camera's size and viewport (no-op without a camera).
    void apply(float size, const Rect& viewport) const;
    /// round(targetWidth / W x H), halves to even.
    int heightForScreen(float w, float h) const;
};

/// A WidthFittedCamera that refits only when the screen size differs from the last fitting.
class ScreenSizeFittedCamera : public WidthFittedCamera {
public:
    /// Screen size in pixels at the last fitting; 0 before the first.
    int ScreenSizeX = 0;
    int ScreenSizeY = 0;

    void update() override;

protected:
    using WidthFittedCamera::WidthFittedCamera;
    virtual void fit(float w, float h) = 0;
};
