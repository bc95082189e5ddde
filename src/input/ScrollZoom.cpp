/*
 * Keeps one item of the content centred and enlarged. awake() records the items' scales and hooks
 * the touch slots; moved events only zoom the nearest item, while ended events go through
 * defaultPosition() and centreAndZoom() to move the content as well. Distances are measured from
 * viewCentre() to the items' positions.
 */
#include "input/ScrollZoom.h"

#include "input/TouchHandler.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UIRect.h"

void ScrollZoom::awake() {
    scrollRect = getComponent<ScrollView>();
    maskTransform = getComponent<UIRect>();
    if (scrollRect) content = scrollRect->content();
    touchHandler = getComponent<TouchHandler>();
    if (!scrollRect || !maskTransform || !content)
        Log::error("ScrollZoom on '{}' needs a scroll view with a content", name());
    if (TouchHandler* handler = touchHandler.get()) {
        handler->onTouchMoved([this](int id, Vec2 p) { touchMoved(id, p); });
        handler->onTouchEnded([this](int id, Vec2 p) { touchEnded(id, p); });
    }
    panelSizes.clear();
    // Sizes are stored by child index, so the children must keep their order; those added at the
    // end later are not scaled.
    if (Transform* items = contentTransform()) {
        for (std::size_t i = 0; i < items->childCount(); ++i)
            panelSizes.push_back(items->child(i)->localScale());
    }
    defaultPosition();
}

Transform* ScrollZoom::contentTransform() const {
    return content ? &content->transform() : nullptr;
}

Vec3 ScrollZoom::viewCentre() const {
    if (!maskTransform) return transform().position();
    const Vec3 at = maskTransform->transform().position();
    // With a position x of 100 and a local centre of 200, the view's centre is at 300.
    const Vec2 centre = maskTransform->localRect().center();
    return {at.x + centre.x, at.y + centre.y, at.z};
}

Transform* ScrollZoom::getCloseItem() const {
    Transform* items = contentTransform();
    if (!items) return nullptr;
    const Vec3 centre = viewCentre();
    Transform* nearest = nullptr;
    float best = 0.f;
    for (std::size_t i = 0; i < items->childCount(); ++i) {
        Transform* item = items->child(i);
        const float d = glm::distance(centre, item->position());
        if (!nearest || d < best) {
            nearest = item;
            best = d;
        }
    }
    return nearest;
}

void ScrollZoom::CenterOnItem(Transform* target) {
    Transform* items = contentTransform();
    if (!items || !target) return;
    // The content carries the item along: with the centre at 300 and the item at 450, the content
    // moves by -150.
    const Vec3 d = viewCentre() - target->position();
    Vec3 to = items->position();
    if (scrollType != ScrollType::Y) to.x += d.x;
    if (scrollType != ScrollType::X) to.y += d.y;
    if (animTime != 0.f)
        tween::move(*items, to, animTime);
    else
        items->setPosition(to);
}

void ScrollZoom::zoomOnItem(Transform* target, float scale) {
    Transform* items = contentTransform();
    if (!items) return;
    for (std::size_t i = 0; i < items->childCount() && i < panelSizes.size(); ++i) {
        Transform* item = items->child(i);
        // Scaling from the stored size keeps repeated calls from adding up: a size of 0.5 with
        // scale 1.2 always aims at 0.6.
        tween::scale(*item, item == target ? panelSizes[i] * scale : panelSizes[i], zoomTime);
    }
}

void ScrollZoom::centreAndZoom(Transform* target) {
    // Without this test a null target would send the items back to their stored sizes.
    if (!target) return;
    CenterOnItem(target);
    zoomOnItem(target, zoomSize);
}

void ScrollZoom::defaultPosition() { centreAndZoom(getCloseItem()); }

void ScrollZoom::forceToCenterOnItem(Object* target) {
    centreAndZoom(target ? &target->transform() : nullptr);
}

void ScrollZoom::touchMoved(int, Vec2) { zoomOnItem(getCloseItem(), zoomSize); }

void ScrollZoom::touchEnded(int, Vec2) { defaultPosition(); }
