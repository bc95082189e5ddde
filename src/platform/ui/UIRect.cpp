/*
 * Sizes are computed on demand up the chain of parent rects and not stored, while the position
 * lives in the Transform. reference_ remembers which anchor point the local position already
 * includes, so place() adds only the difference. Setters of anchors, pivot and size end in
 * layout(), which places this rect and then walks down to the rects below it.
 */
#include "platform/ui/UIRect.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/ui/Canvas.h"

namespace {
// Objects without a UIRect are passed through to reach rects deeper down. A rect found on the way
// continues the descent in its own layout(), so the walk here stops at it.
void layoutBelow(Object& o) {
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        Object* child = o.child(i);
        if (UIRect* r = child->getComponent<UIRect>()) {
            r->layout();
        } else {
            layoutBelow(*child);
        }
    }
}
}  // namespace

UIRect* UIRect::create(std::string name, Object* parent) {
    Object* o = Object::create(std::move(name), parent);
    return o->addComponent<UIRect>();
}

void UIRect::setAnchorMin(Vec2 a) {
    anchorMin_ = a;
    layout();
}

void UIRect::setAnchorMax(Vec2 a) {
    anchorMax_ = a;
    layout();
}

void UIRect::setAnchors(Vec2 min, Vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    layout();
}

// With coinciding anchors the reference point does not depend on the pivot, so the pivot stays
// where it is in the parent and the rectangle shifts around it.
void UIRect::setPivot(Vec2 p) {
    pivot_ = p;
    layout();
}

void UIRect::setSizeDelta(Vec2 d) {
    sizeDelta_ = d;
    layout();
}

// For a parent 200 wide, anchors at 0.25 and 0.75 and a sizeDelta of 10, the width is 200 * 0.5 +
// 10 = 110.
Vec2 UIRect::size() const {
    const UIRect* parent = parentRect();
    const Vec2 parentSize = parent ? parent->size() : Vec2(0.f);
    return parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
}

void UIRect::setSize(Vec2 s) {
    const UIRect* parent = parentRect();
    const Vec2 parentSize = parent ? parent->size() : Vec2(0.f);
    setSizeDelta(s - parentSize * (anchorMax_ - anchorMin_));
}

Vec2 UIRect::anchoredPosition() const { return Vec2(transform().localPosition()) - reference_; }

void UIRect::setAnchoredPosition(Vec2 p) {
    // Brings reference_ up to date; otherwise the position would be measured from an outdated
    // anchor point until the next layout.
    place();
    const Vec3 local = transform().localPosition();
    transform().setLocalPosition({reference_ + p, local.z});
}

Rect UIRect::localRect() const {
    const Vec2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Rect UIRect::screenRect() const {
    const Rect r = localRect();
    const Vec2 corners[4] = {r.min(), {r.x + r.width, r.y}, {r.x, r.y + r.height}, r.max()};
    Vec2 lo(INFINITY), hi(-INFINITY);
    // All four corners are needed, since under rotation any of them can be the outermost.
    for (Vec2 c : corners) {
        const Vec2 p(transform().transformPoint({c, 0.f}));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool UIRect::containsScreenPoint(Vec2 screenPoint) const {
    // The screen is the z = 0 plane of world space; a degenerate (zero-scale) element maps the
    // point to NaN and contains nothing.
    const Vec2 local(transform().inverseTransformPoint({screenPoint, 0.f}));
    return localRect().contains(local);
}

UIRect* UIRect::parentRect() const {
    Object* parent = object().parent();
    return parent ? parent->getComponent<UIRect>() : nullptr;
}

Canvas* UIRect::canvas() const { return object().getComponentInParent<Canvas>(); }

void UIRect::layout() {
    place();
    layoutBelow(object());
}

void UIRect::place() {
    const Vec2 reference = anchorReference();
    if (reference == reference_) return;
    const Vec3 local = transform().localPosition();
    // If the reference moves from 0 to 50, a local x of 20 becomes 70 and the anchored x stays 20.
    transform().setLocalPosition({Vec2(local) + reference - reference_, local.z});
    reference_ = reference;
}

Vec2 UIRect::anchorReference() const {
    const UIRect* parent = parentRect();
    if (!parent) return Vec2(0.f);
    const Vec2 parentSize = parent->size();
    const Vec2 parentMin = -parent->pivot() * parentSize;
    // For a parent 200 wide with pivot 0.5, parentMin.x is -100; both anchors at 1 then give 100,
    // the parent's right edge.
    return parentMin + parentSize * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

void UIRect::describe(nlohmann::json& out) const {
    const Vec2 s = size();
    const Vec2 p = anchoredPosition();
    out["anchorMin"] = {anchorMin_.x, anchorMin_.y};
    out["anchorMax"] = {anchorMax_.x, anchorMax_.y};
    out["pivot"] = {pivot_.x, pivot_.y};
    out["anchoredPosition"] = {p.x, p.y};
    out["size"] = {s.x, s.y};
}
