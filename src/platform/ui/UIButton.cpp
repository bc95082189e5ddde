/*
 * The button's look is worked out from three flags: interactable, pressed and hovered. Pointer
 * callbacks and setters change a flag and call applyTint(), which chooses one tint from the
 * current flags and sets it on the target graphic. Clicks go separately to the click actions.
 */
#include "platform/ui/UIButton.h"

#include <nlohmann/json.hpp>

#include "platform/ui/UIGraphic.h"

void UIButton::setInteractable(bool on) {
    interactable_ = on;
    // Drops a press in progress, so a button switched back on before the release does not look
    // pressed.
    if (!on) pressed_ = false;
    applyTint();
}

void UIButton::setTints(const Tints& t) {
    tints_ = t;
    applyTint();
}

UIGraphic* UIButton::targetGraphic() const {
    if (UIGraphic* g = target_.get()) return g;
    return getComponent<UIGraphic>();
}

void UIButton::onPointerDown(const PointerEvent&) {
    if (!interactable_) return;
    pressed_ = true;
    applyTint();
}

void UIButton::onPointerUp(const PointerEvent&) {
    pressed_ = false;
    applyTint();
}

void UIButton::onPointerClick(const PointerEvent&) {
    if (interactable_) onClick_.invoke();
}

void UIButton::onPointerEnter(const PointerEvent&) {
    hovered_ = true;
    applyTint();
}

void UIButton::onPointerExit(const PointerEvent&) {
    hovered_ = false;
    applyTint();
}

void UIButton::onEnable() { applyTint(); }

void UIButton::onDisable() {
    pressed_ = hovered_ = false;
    // The normal tint is set even on a button that is not interactable; onEnable() works out the
    // right one again.
    if (UIGraphic* g = targetGraphic()) g->setTint(tints_.normal);
}

void UIButton::applyTint() {
    UIGraphic* g = targetGraphic();
    if (!g) return;
    if (!interactable_) {
        g->setTint(tints_.disabled);
    } else if (pressed_) {
        g->setTint(tints_.pressed);
    } else if (hovered_) {
        g->setTint(tints_.highlighted);
    } else {
        g->setTint(tints_.normal);
    }
}

void UIButton::describe(nlohmann::json& out) const {
    out["interactable"] = interactable_;
    out["clickActions"] = onClick_.size();
}
