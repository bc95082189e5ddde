#pragma once
// Orthographic camera. orthographicSize is half the visible height in world units; the viewport
// is the part of the screen it draws into, normalised 0..1 with the origin at the bottom left.
// The camera looks along +z from its object's position; its rotation about z turns the view.
// Screen points are pixels with the origin at the bottom left.
//
// Cameras draw in ascending depth; each clears its viewport first as clearFlags says.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Rect.h"

#include <cstdint>
#include <vector>

class Camera : public Component {
public:
    enum class ClearFlags { SolidColor, Nothing };

    float orthographicSize() const { return orthographicSize_; }
    void setOrthographicSize(float s) { orthographicSize_ = s; }
    /// Normalised viewport (x, y, width, height), bottom-left origin.
    const Rect& rect() const { return rect_; }
    void setRect(const Rect& r) { rect_ = r; }
    /// The viewport in pixels of the current screen.
    Rect pixelRect() const;
    Color backgroundColor() const { return background_; }
    void setBackgroundColor(const Color& c) { background_ = c; }
    ClearFlags clearFlags() const { return clearFlags_; }
    void setClearFlags(ClearFlags f) { clearFlags_ = f; }
    float depth() const { return depth_; }
    void setDepth(float d) { depth_ = d; }
    /// 0 draws no renderers (the camera only clears); any other value draws all of them.
    std::uint32_t cullingMask() const { return cullingMask_; }
    void setCullingMask(std::uint32_t m) { cullingMask_ = m; }
    /// Visible width / height of the viewport.
    float aspect() const;

    /// Screen pixels (bottom-left origin) -> world; screen.z is the distance in front of the
    /// camera.
    Vec3 screenToWorld(const Vec3& screen) const;
    /// World -> screen pixels; z is the distance in front of the camera.
    Vec3 worldToScreen(const Vec3& world) const;
    Vec3 viewportToWorld(const Vec3& viewport) const;
    Vec3 worldToViewport(const Vec3& world) const;

    /// The enabled camera tagged "MainCamera", else the first enabled camera; null when none.
    static Camera* main();
    /// Enabled cameras of active objects, in draw order (depth, then enable order).
    static std::vector<Camera*> allCameras();

    void describe(nlohmann::json& out) const override;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    float orthographicSize_ = 5.f;
    Rect rect_{0, 0, 1, 1};
    Color background_ = Color::rgba8(49, 77, 121);
    ClearFlags clearFlags_ = ClearFlags::SolidColor;
    float depth_ = -1.f;
    std::uint32_t cullingMask_ = ~0u;
    std::uint64_t enableSerial_ = 0;
};
