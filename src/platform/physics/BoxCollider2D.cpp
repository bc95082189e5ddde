/*
 * Supplies a rectangle as one four-point polygon; a new size goes through shapeChanged so that an
 * attached shape is rebuilt.
 */
#include "platform/physics/BoxCollider2D.h"

#include <nlohmann/json.hpp>

void BoxCollider2D::setSize(const Vec2& size) {
    size_ = size;
    shapeChanged();
}

std::vector<Collider2D::Shape> BoxCollider2D::shapes() const {
    const Vec2 h = size_ * 0.5f;
    const Vec2 o = offset();
    Shape box;
    // Counter-clockwise from the bottom left: size (2, 1) without offset runs from (-1, -0.5) to
    // (1, 0.5).
    box.points = {o + Vec2(-h.x, -h.y), o + Vec2(h.x, -h.y), o + Vec2(h.x, h.y),
                  o + Vec2(-h.x, h.y)};
    return {box};
}

void BoxCollider2D::describe(nlohmann::json& out) const {
    out["size"] = {size_.x, size_.y};
    out["offset"] = {offset().x, offset().y};
    out["isTrigger"] = isTrigger();
}
