/*
 * Scales a canvas to the screen and walks the object tree below it, handing each visible graphic
 * and its clip rectangle to a visitor. Enabling or disabling a canvas adds it to or removes it
 * from the EventSystem, if one exists. That system calls layout() and then forEachGraphic(), both
 * to draw and to cast rays, so one walk decides what is seen and what is hit.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIGraphic.h"
#include "platform/ui/UIMask.h"

namespace {
// No value in `a` means unclipped. Rectangles that don't overlap give size zero, never negative:
// spans 0..100 and 150..200 give lo 150, hi 100, width 0.
std::optional<Rect> intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    const Vec2 lo = glm::max(a->min(), b.min());
    const Vec2 hi = glm::min(a->max(), b.max());
    const Vec2 size = glm::max(hi - lo, Vec2(0.f));
    return Rect(lo.x, lo.y, size.x, size.y);
}

void visitGraphics(const Object& o, const Object& root, std::optional<Rect> clip,
                   const Canvas::GraphicVisitor& visit) {
    if (&o != &root && (!o.activeSelf() || o.getComponent<Canvas>())) return;
    const Rect* clipRect = clip ? &*clip : nullptr;
    for (UIGraphic* g : o.getComponents<UIGraphic>()) {
        if (g->enabled()) visit(*g, clipRect);
    }
    // Applied after the object's own graphics, so a mask cuts only its descendants. `clip` is this
    // call's own copy, which leaves siblings unaffected.
    if (auto* mask = o.getComponent<UIMask>(); mask && mask->enabled()) {
        if (const UIRect* rect = o.getComponent<UIRect>()) {
            clip = intersect(clip, rect->screenRect());
            if (clip->width <= 0 || clip->height <= 0) return;
        }
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) visitGraphics(*o.child(i), root, clip, visit);
}
}  // namespace

void Canvas::setReferenceResolution(Vec2 r) {
    referenceResolution_ = r;
    layout();
}

void Canvas::setMatchWidthOrHeight(float m) {
    match_ = std::clamp(m, 0.f, 1.f);
    layout();
}

float Canvas::scaleFactor() const {
    const Vec2 screen(Engine::current().screenSize());
    if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0 || screen.x <= 0 ||
        screen.y <= 0) {
        return 1.f;
    }
    // Blends in log space: a 2560x720 screen against 1280x720 gives logs 1 and 0, so a match of
    // 0.5 scales by 2^0.5, about 1.41.
    const float logWidth = std::log2(screen.x / referenceResolution_.x);
    const float logHeight = std::log2(screen.y / referenceResolution_.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match_);
}

Vec2 Canvas::size() const { return Vec2(Engine::current().screenSize()) / scaleFactor(); }

void Canvas::place() {
    const float scale = scaleFactor();
    const Vec2 screen(Engine::current().screenSize());
    transform().setLocalRotation(Quat(1.f, 0.f, 0.f, 0.f));
    transform().setLocalScale({scale, scale, 1.f});
    transform().setPosition({screen * pivot(), 0.f});
}

void Canvas::forEachGraphic(const GraphicVisitor& visit) const {
    if (!isActiveAndEnabled()) return;
    visitGraphics(object(), object(), std::nullopt, visit);
}

void Canvas::onEnable() {
    if (EventSystem* events = EventSystem::find()) events->addCanvas(*this);
}

void Canvas::onDisable() {
    if (EventSystem* events = EventSystem::find()) events->removeCanvas(*this);
}

void Canvas::describe(nlohmann::json& out) const {
    UIRect::describe(out);
    out["sortOrder"] = sortOrder_;
    out["scaleFactor"] = scaleFactor();
}
