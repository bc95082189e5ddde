/*
 * Turns a bone's local position, rotation and scale into a 2x2 matrix plus an offset in skeleton
 * space, and converts points both ways. The world getters and conversions read the result of the
 * last updateWorldTransform(), so changes to the local pose do not show in them until it runs
 * again.
 */
#include "platform/skeleton/Bone.h"

#include <cmath>

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;
}

Bone::Bone(const BoneData& data, const Bone* parent) : data_(&data), parent_(parent) {
    setToSetupPose();
}

void Bone::setToSetupPose() {
    x = data_->x;
    y = data_->y;
    rotation = data_->rotation;
    scaleX = data_->scaleX;
    scaleY = data_->scaleY;
}

void Bone::updateWorldTransform() {
    float r = rotation * kDegToRad;
    float cs = std::cos(r), sn = std::sin(r);
    // Scale first, then rotation: at 90 degrees with scaleX 2 the bone's x axis becomes about (0,
    // 2).
    float la = cs * scaleX, lb = -sn * scaleY, lc = sn * scaleX, ld = cs * scaleY;
    if (!parent_) {
        a_ = la, b_ = lb, c_ = lc, d_ = ld, worldX_ = x, worldY_ = y;
        return;
    }
    // Uses the parent's stored result, so the parent must be updated first.
    const Bone& p = *parent_;
    worldX_ = p.a_ * x + p.b_ * y + p.worldX_;
    worldY_ = p.c_ * x + p.d_ * y + p.worldY_;
    a_ = p.a_ * la + p.b_ * lc;
    b_ = p.a_ * lb + p.b_ * ld;
    c_ = p.c_ * la + p.d_ * lc;
    d_ = p.c_ * lb + p.d_ * ld;
}

// The result lies within -180 to 180: a root bone rotated by 270 reports -90.
float Bone::worldRotation() const { return std::atan2(c_, a_) / kDegToRad; }
// An axis length, so a mirrored bone with scale -1 still reports 1.
float Bone::worldScaleX() const { return std::sqrt(a_ * a_ + c_ * c_); }
float Bone::worldScaleY() const { return std::sqrt(b_ * b_ + d_ * d_); }

Mat4 Bone::worldMatrix() const {
    Mat4 m(1.f);
    m[0][0] = a_, m[0][1] = c_;  // glm is column-major: m[column][row]
    m[1][0] = b_, m[1][1] = d_;
    m[3][0] = worldX_, m[3][1] = worldY_;
    return m;
}

Vec2 Bone::localToWorld(Vec2 local) const {
    return {a_ * local.x + b_ * local.y + worldX_, c_ * local.x + d_ * local.y + worldY_};
}

Vec2 Bone::worldToLocal(Vec2 world) const {
    float det = a_ * d_ - b_ * c_;
    if (det == 0) return {0, 0};  // collapsed bone (zero scale): no meaningful inverse
    float dx = world.x - worldX_, dy = world.y - worldY_;
    return {(d_ * dx - b_ * dy) / det, (a_ * dy - c_ * dx) / det};
}

void Bone::setWorldPosition(Vec2 world) {
    // The local position is relative to the parent, so the parent's inverse is used, not this
    // bone's own; its world transform must be current.
    Vec2 local = parent_ ? parent_->worldToLocal(world) : world;
    x = local.x;
    y = local.y;
}
