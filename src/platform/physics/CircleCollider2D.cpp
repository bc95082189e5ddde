/*
 * Supplies one circle piece around the offset; a new radius goes through shapeChanged so that an
 * attached shape is rebuilt.
 */
#include "platform/physics/CircleCollider2D.h"

#include <nlohmann/json.hpp>

void CircleCollider2D::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

std::vector<Collider2D::Shape> CircleCollider2D::shapes() const {
    Shape circle;
    // Needed because a Shape is a polygon unless told otherwise.
    circle.kind = Shape::Kind::Circle;
    circle.center = offset();
    circle.radius = radius_;
    return {circle};
}

void CircleCollider2D::describe(nlohmann::json& out) const {
    out["radius"] = radius_;
    out["offset"] = {offset().x, offset().y};
    out["isTrigger"] = isTrigger();
}
