#pragma once
// UIRect: the rectangle of a user-interface element, in the units of its canvas.
//
// The object's Transform stays the one source of placement: its local position is the pivot's
// position in the parent rectangle's space (the parent's pivot at the origin), so tweens and game
// code move, turn and scale UI elements through the Transform as they do world objects, and
// world positions below a Canvas are screen pixels.
//
// Anchors tie the rectangle to its parent rectangle (fractions 0..1 of the parent's size). The
// anchor reference point is the anchors' box interpolated by the pivot; anchoredPosition is the
// pivot relative to it. layout() keeps anchoredPosition when the parent changes size by moving
// the local position with the reference point. Setters lay out at once; the event system lays
// out every canvas each frame and before every ray cast, so a changed screen size is followed.
// Before its first layout a rect's local position is taken as its anchored position.
//
// A rect whose parent object has no UIRect is placed against a zero-size parent at the parent's
// origin.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Rect.h"

class Canvas;

class UIRect : public Component {
public:
    /// A new active object with a UIRect under parent (a canvas or another element).
    static UIRect* create(std::string name, Object* parent);

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    void setAnchorMin(Vec2 a);
    void setAnchorMax(Vec2 a);
    void setAnchors(Vec2 min, Vec2 max);
    /// Normalised pivot inside the rectangle (0, 0 = bottom-left).
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 p);
    /// Size beyond the anchors' span of the parent (the whole size when both anchors coincide).
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vec2 d);

    /// Size in canvas units: the parent's size times the anchors' span, plus sizeDelta.
    virtual Vec2 size() const;
    /// Sets sizeDelta so that size() is s for the parent's current size.
    void setSize(Vec2 s);

    /// The pivot relative to the anchor reference point, as of the last layout.
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);

    /// The rectangle in the object's local units, the pivot at the origin.
    Rect localRect() const;
    /// Axis-aligned box around the rectangle on screen (pixels, bottom-left origin).
    Rect screenRect() const;
    /// True when a screen point falls inside the rectangle, with the object's rotation and scale.
    /// Left and bottom edges are inside, right and top ones are not.
    bool containsScreenPoint(Vec2 screenPoint) const;

    /// The UIRect of the parent object, or null.
    UIRect* parentRect() const;
    /// The nearest Canvas on this object or above it, or null.
    Canvas* canvas() const;

    /// Places this rect and every rect below it for the current parent sizes.
    void layout();

    void describe(nlohmann::json& out) const override;

protected:
    /// Moves the local position with the anchor reference point (a Canvas places itself instead).
    virtual void place();

private:
    Vec2 anchorReference() const;

    Vec2 anchorMin_{0.5f};
    Vec2 anchorMax_{0.5f};
    Vec2 pivot_{0.5f};
    Vec2 sizeDelta_{100.f};
    // The anchor reference point already applied to the local position.
    Vec2 reference_{0.f};
};
