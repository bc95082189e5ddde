#pragma once
// Placement of an Object: local position, rotation and scale relative to its parent.
// World values are derived on demand from the parent chain. Euler angles are degrees, applied
// z first, then x, then y (so a 2D rotation is just z).
#include "platform/core/Math.h"

class Object;

class Transform {
public:
    explicit Transform(Object& owner) : owner_(&owner) {}

    Object& object() const { return *owner_; }
    Transform* parent() const;
    /// Reparents the owning object (ownership moves with it). Null parent = scene root.
    void setParent(Transform* parent, bool worldPositionStays = true);
    std::size_t childCount() const;
    Transform* child(std::size_t i) const;

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p) { localPosition_ = p; }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q) { localRotation_ = glm::normalize(q); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s) { localScale_ = s; }
    Vec3 localEulerAngles() const;
    void setLocalEulerAngles(const Vec3& degrees);

    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const;
    void setEulerAngles(const Vec3& degrees);
    /// World scale, ignoring skew.
    Vec3 lossyScale() const;

    Mat4 localMatrix() const;
    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 right() const;
    Vec3 up() const;

    void translate(const Vec3& delta) { setPosition(position() + delta); }

    static Quat eulerToQuat(const Vec3& degrees);
    static Vec3 quatToEuler(const Quat& q);

private:
    Object* owner_;
    Vec3 localPosition_{0.f};
    Quat localRotation_{1.f, 0.f, 0.f, 0.f};
    Vec3 localScale_{1.f};
};
