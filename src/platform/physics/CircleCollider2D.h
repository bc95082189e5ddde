#pragma once
// A circle of `radius` (local units) around the offset. Under a non-uniform scale the radius
// grows with the larger of |scale.x| and |scale.y|: the shape stays a circle.
#include "platform/physics/Collider2D.h"

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);

    std::vector<Shape> shapes() const override;
    void describe(nlohmann::json& out) const override;

private:
    float radius_ = 0.5f;
};
