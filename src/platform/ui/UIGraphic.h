#pragma once
// UIGraphic: the base of user-interface elements that draw (UIImage, UIText) and so can be hit
// by the event system's ray casts. A graphic fills its object's UIRect; it adds one when the
// object has none. Hidden (inactive) or disabled graphics are never drawn nor hit; a graphic with
// raycastTarget off is drawn but lets the pointer through.
//
// The drawn colour is color() multiplied by tint(): colour tweens drive color(), buttons show
// their states through tint(), so neither overwrites the other.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class RenderContext;
class UIRect;

class UIGraphic : public Component, public HasColor {
public:
    Color color() const override { return color_; }
    void setColor(const Color& c) override { color_ = c; }
    Color tint() const { return tint_; }
    void setTint(const Color& c) { tint_ = c; }
    Color drawColor() const;

    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }

    /// The rectangle this graphic fills (on the same object).
    UIRect* rect() const;

    /// Draws into a screen pass (units are screen pixels). Called by the event system's canvas
    /// pass for active, enabled graphics only; must not create or destroy objects.
    virtual void draw(RenderContext& context) = 0;

protected:
    void awake() override;

private:
    Color color_;
    Color tint_;
    bool raycastTarget_ = true;
};
