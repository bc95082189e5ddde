#pragma once
// ScrollView: the pointer drags a content rectangle inside the rectangle of the scroll view's
// own object, which masks it (a UIMask is added when missing). The content is any UIRect below
// the view, usually its direct child; it moves on the enabled axes only, following the pointer
// one to one. After release it glides on with the drag's speed, slowing by decelerationRate
// per second, when inertia is on.
//
// Clamped movement keeps the content covering the view: a content larger than the view cannot
// leave a gap at either edge; a smaller one is held where its pivot puts it when it is stretched
// to the view's size (a top-pivoted list stays at the top). The clamp also applies while idle,
// so a content that shrank slides back into place. Unrestricted movement never clamps.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Rect.h"
#include "platform/ui/DragHandler.h"

class UIRect;

class ScrollView : public Component, public DragHandler {
public:
    enum class MovementType { Clamped, Unrestricted };

    UIRect* content() const { return content_.get(); }
    void setContent(UIRect* content) { content_ = content; }
    bool horizontal() const { return horizontal_; }
    void setHorizontal(bool on) { horizontal_ = on; }
    bool vertical() const { return vertical_; }
    void setVertical(bool on) { vertical_ = on; }
    MovementType movementType() const { return movement_; }
    void setMovementType(MovementType m) { movement_ = m; }
    bool inertia() const { return inertia_; }
    void setInertia(bool on) { inertia_ = on; }
    /// Fraction of the speed left after one second of gliding.
    float decelerationRate() const { return decelerationRate_; }
    void setDecelerationRate(float r) { decelerationRate_ = r; }

    /// Speed of the content in the view's units per second.
    Vec2 velocity() const { return velocity_; }
    void stopMovement() { velocity_ = Vec2(0.f); }
    bool isDragging() const { return dragging_; }

    /// The content's position in the view's local space (its pivot).
    Vec2 contentPosition() const;
    /// Moves the content's pivot to a point of the view's local space (clamped when Clamped).
    void setContentPosition(Vec2 p);

    void onBeginDrag(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onEndDrag(const PointerEvent& e) override;

protected:
    void awake() override;
    void onDisable() override;
    void lateUpdate() override;

private:
    Vec2 toView(Vec2 screenPoint) const;
    /// The content's box in the view's local space.
    Rect contentBounds() const;
    /// Shift that brings the content back inside the view after moving it by `delta`.
    Vec2 clampOffset(Vec2 delta) const;
    Vec2 axes() const { return {horizontal_ ? 1.f : 0.f, vertical_ ? 1.f : 0.f}; }

    Ref<UIRect> content_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movement_ = MovementType::Clamped;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;

    bool dragging_ = false;
    Vec2 pointerStart_{0.f};
    Vec2 contentStart_{0.f};
    Vec2 lastPosition_{0.f};
    Vec2 velocity_{0.f};
};
