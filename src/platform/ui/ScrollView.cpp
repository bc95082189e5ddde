/*
 * Moves a content rectangle inside a view by dragging, then lets it glide to a stop. Drag handlers
 * place the content relative to where the drag began, while lateUpdate() measures its speed and
 * plays that back once the drag ends. Both paths go through setContentPosition(), which applies
 * the limits of clamped movement. Positions and speeds are in the view's local space.
 */
#include "platform/ui/ScrollView.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/ui/UIMask.h"
#include "platform/ui/UIRect.h"

namespace {
// Below this speed (view units per second) gliding stops.
constexpr float kStopSpeed = 1.f;
}  // namespace

void ScrollView::awake() {
    if (!getComponent<UIRect>()) object().addComponent<UIRect>();
    if (!getComponent<UIMask>()) object().addComponent<UIMask>();
}

void ScrollView::onDisable() {
    // A disabled component hears no onEndDrag, so a drag cut short must be dropped here.
    dragging_ = false;
    velocity_ = Vec2(0.f);
}

Vec2 ScrollView::toView(Vec2 screenPoint) const {
    return Vec2(transform().inverseTransformPoint({screenPoint, 0.f}));
}

Vec2 ScrollView::contentPosition() const {
    const UIRect* content = content_.get();
    return content ? Vec2(transform().inverseTransformPoint(content->transform().position()))
                   : Vec2(0.f);
}

void ScrollView::setContentPosition(Vec2 p) {
    UIRect* content = content_.get();
    if (!content) return;
    Vec2 delta = p - contentPosition();
    // The request is corrected rather than refused, so the content stops at the edge.
    if (movement_ == MovementType::Clamped) delta += clampOffset(delta);
    if (delta == Vec2(0.f)) return;
    const float z = content->transform().position().z;
    const Vec3 target = transform().transformPoint({contentPosition() + delta, 0.f});
    content->transform().setPosition({target.x, target.y, z});
}

// Requires live content; clampOffset() checks that first. All four corners are converted because
// rotation or scale can change which ones are outermost.
Rect ScrollView::contentBounds() const {
    const UIRect* content = content_.get();
    const Rect r = content->localRect();
    const Vec2 corners[4] = {r.min(), {r.x + r.width, r.y}, {r.x, r.y + r.height}, r.max()};
    Vec2 lo(INFINITY), hi(-INFINITY);
    for (Vec2 c : corners) {
        const Vec3 world = content->transform().transformPoint({c, 0.f});
        const Vec2 p(transform().inverseTransformPoint(world));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 ScrollView::clampOffset(Vec2 delta) const {
    const UIRect* view = getComponent<UIRect>();
    if (!view || !content_) return Vec2(0.f);
    const Rect viewRect = view->localRect();
    const Rect bounds = contentBounds();
    const Vec2 pivot = content_->pivot();
    Vec2 offset(0.f);
    for (int axis = 0; axis < 2; ++axis) {
        if (axes()[axis] == 0.f) continue;
        float lo = bounds.min()[axis] + delta[axis];
        float hi = bounds.max()[axis] + delta[axis];
        // A content smaller than the view counts as stretched to it around its pivot.
        const float excess = viewRect.size()[axis] - bounds.size()[axis];
        // In a view spanning 0..100, content at 10..50 with pivot 0 has an excess of 60 and counts
        // as 10..110. The offset is then -10, which rests it against the low edge.
        if (excess > 0) {
            lo -= excess * pivot[axis];
            hi += excess * (1.f - pivot[axis]);
        }
        // Content at -150..50 in a view of 0..100 leaves a gap of 50 at the high end, so it is
        // moved by 50. The small tolerance keeps rounding errors from counting as an edge hit.
        const float minOffset = viewRect.min()[axis] - lo;
        const float maxOffset = viewRect.max()[axis] - hi;
        if (minOffset < -0.001f) {
            offset[axis] = minOffset;
        } else if (maxOffset > 0.001f) {
            offset[axis] = maxOffset;
        }
    }
    return offset;
}

void ScrollView::onBeginDrag(const PointerEvent& e) {
    if (!content_) return;
    dragging_ = true;
    velocity_ = Vec2(0.f);
    // From where the pointer went down, so the content stays under the finger.
    pointerStart_ = toView(e.pressPosition);
    contentStart_ = contentPosition();
    lastPosition_ = contentStart_;
}

void ScrollView::onDrag(const PointerEvent& e) {
    if (!dragging_ || !content_) return;
    const Vec2 moved = (toView(e.position) - pointerStart_) * axes();
    const Vec2 current = contentPosition();
    // Worked out from the start of the drag, not added up per frame: after pulling 30 units past
    // an edge, the pointer must come back 30 before the content follows. A locked axis keeps its
    // current position.
    setContentPosition(current * (Vec2(1.f) - axes()) + (contentStart_ + moved) * axes());
}

void ScrollView::onEndDrag(const PointerEvent&) { dragging_ = false; }

void ScrollView::lateUpdate() {
    if (!content_) return;
    const float dt = Time::unscaledDeltaTime();
    if (dt <= 0) return;
    const Vec2 position = contentPosition();
    if (dragging_) {
        // Smoothed so that one uneven frame does not decide the throw.
        const Vec2 measured = (position - lastPosition_) / dt;
        // At dt 0.02 the weight is 0.2, so a measured 500 lifts the speed from 0 to 100. Holding
        // still measures 0 and fades the throw.
        velocity_ += (measured - velocity_) * std::min(1.f, dt * 10.f);
        lastPosition_ = position;
        return;
    }
    if (!inertia_) velocity_ = Vec2(0.f);
    const Vec2 glide = velocity_ * axes() * dt;
    // The rate is the share of speed left after one second, whatever the frame rate.
    velocity_ *= std::pow(decelerationRate_, dt);
    if (glm::length(velocity_) < kStopSpeed) velocity_ = Vec2(0.f);
    if (movement_ == MovementType::Clamped) {
        // Also run when there is no glide, so resting content left out of bounds is pulled back.
        // Hitting an edge stops only that axis.
        const Vec2 offset = clampOffset(glide);
        for (int axis = 0; axis < 2; ++axis) {
            if (offset[axis] != 0.f) velocity_[axis] = 0.f;
        }
        if (glide + offset == Vec2(0.f)) return;
    } else if (glide == Vec2(0.f)) {
        return;
    }
    setContentPosition(position + glide);
}
