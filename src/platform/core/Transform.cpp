/*
 * Places an object by local values alone; the hierarchy itself belongs to Object, which the parent
 * and child calls go through. World getters walk up the parent chain on each call and cache
 * nothing, so a change to a parent shows at once. World setters take the parent's part out of the
 * given value and store the rest as local.
 */
#include "platform/core/Transform.h"

#include "platform/core/Object.h"

#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/matrix_decompose.hpp>

Transform* Transform::parent() const {
    Object* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    owner_->setParent(parent ? &parent->object() : nullptr, worldPositionStays);
}

std::size_t Transform::childCount() const { return owner_->childCount(); }

Transform* Transform::child(std::size_t i) const {
    Object* c = owner_->child(i);
    return c ? &c->transform() : nullptr;
}

Quat Transform::eulerToQuat(const Vec3& d) {
    const Vec3 r = glm::radians(d);
    // z first, then x, then y: R = Ry * Rx * Rz
    return glm::normalize(glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z)));
}

Vec3 Transform::quatToEuler(const Quat& q) {
    float y, x, z;
    // The angles come out in y, x, z order, matching the order eulerToQuat puts in; the vector
    // below sorts them back into x, y, z.
    glm::extractEulerAngleYXZ(glm::mat4_cast(q), y, x, z);
    Vec3 d = glm::degrees(Vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        // The order of the two checks matters: -0.000001 + 360 rounds to exactly 360 in a float,
        // and the second check then brings it to 0, keeping the result below 360.
        if (d[i] < 0) d[i] += 360.f;
        if (d[i] >= 360.f) d[i] -= 360.f;
    }
    return d;
}

Vec3 Transform::localEulerAngles() const { return quatToEuler(localRotation_); }
void Transform::setLocalEulerAngles(const Vec3& degrees) { localRotation_ = eulerToQuat(degrees); }

Mat4 Transform::localMatrix() const {
    Mat4 m = glm::mat4_cast(localRotation_);
    // Scaling the rotation's columns gives rotation * scale without a matrix product, so scale
    // acts first, then rotation, then the translation in the last column.
    m[0] *= localScale_.x;
    m[1] *= localScale_.y;
    m[2] *= localScale_.z;
    m[3] = Vec4(localPosition_, 1.f);
    return m;
}

Mat4 Transform::localToWorldMatrix() const {
    const Transform* p = parent();
    return p ? p->localToWorldMatrix() * localMatrix() : localMatrix();
}

// Needs a non-zero scale on each axis all the way up the chain; a zero scale leaves the matrix
// without an inverse.
Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? Vec3(p->localToWorldMatrix() * Vec4(localPosition_, 1.f)) : localPosition_;
}

void Transform::setPosition(const Vec3& world) {
    const Transform* p = parent();
    localPosition_ = p ? Vec3(p->worldToLocalMatrix() * Vec4(world, 1.f)) : world;
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
}

void Transform::setRotation(const Quat& q) {
    const Transform* p = parent();
    // World rotation is parent * local, so the parent is undone on the left: under a parent at z
    // 30, a world z of 90 stores a local z of 60.
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * q : q);
}

Vec3 Transform::eulerAngles() const { return quatToEuler(rotation()); }
void Transform::setEulerAngles(const Vec3& degrees) { setRotation(eulerToQuat(degrees)); }

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    // Multiplies axis by axis without regard to rotation: 2 on the parent's x and 3 here give 6.
    return p ? p->lossyScale() * localScale_ : localScale_;
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    return Vec3(localToWorldMatrix() * Vec4(local, 1.f));
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    return Vec3(worldToLocalMatrix() * Vec4(world, 1.f));
}

Vec3 Transform::right() const { return rotation() * Vec3(1, 0, 0); }
Vec3 Transform::up() const { return rotation() * Vec3(0, 1, 0); }
