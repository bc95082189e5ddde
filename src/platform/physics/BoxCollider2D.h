#pragma once
// A rectangle of `size` (local units, before the object's scale) centred on the offset.
#include "platform/physics/Collider2D.h"

class BoxCollider2D : public Collider2D {
public:
    Vec2 size() const { return size_; }
    void setSize(const Vec2& size);

    std::vector<Shape> shapes() const override;
    void describe(nlohmann::json& out) const override;

private:
    Vec2 size_{1.f, 1.f};
};
