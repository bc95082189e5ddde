/*
 * Combines colour and tint per channel, alpha included (0.5 under 0.5 gives 0.25), and adds a
 * missing UIRect on awake.
 */
#include "platform/ui/UIGraphic.h"

#include "platform/ui/UIRect.h"

Color UIGraphic::drawColor() const {
    return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
}

UIRect* UIGraphic::rect() const { return getComponent<UIRect>(); }

void UIGraphic::awake() {
    if (!rect()) object().addComponent<UIRect>();
}
