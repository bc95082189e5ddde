#pragma once
// UIButton: runs its click actions when the pointer presses and releases it (see
// PointerHandler), and shows its state by tinting its target graphic (by default the graphic on
// its object): normal, highlighted (pointer over it), pressed, disabled (not interactable).
// A button that is not interactable still blocks the pointer but never clicks.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"
#include "platform/ui/PointerHandler.h"

class UIGraphic;

class UIButton : public Component, public PointerHandler {
public:
    /// The click actions, run in the order they were added.
    SceneEvent& onClick() { return onClick_; }

    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    bool isPressed() const { return pressed_; }

    /// The graphic that shows the state; null means the graphic on the button's own object.
    UIGraphic* targetGraphic() const;
    void setTargetGraphic(UIGraphic* g) { target_ = g; }

    struct Tints {
        Color normal = Color::white();
        Color highlighted{0.96f, 0.96f, 0.96f, 1.f};
        Color pressed{0.78f, 0.78f, 0.78f, 1.f};
        Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    };
    const Tints& tints() const { return tints_; }
    void setTints(const Tints& t);

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onPointerClick(const PointerEvent& e) override;
    void onPointerEnter(const PointerEvent& e) override;
    void onPointerExit(const PointerEvent& e) override;

    void describe(nlohmann::json& out) const override;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void applyTint();

    SceneEvent onClick_;
    Tints tints_;
    Ref<UIGraphic> target_;
    bool interactable_ = true;
    bool pressed_ = false;
    bool hovered_ = false;
};
