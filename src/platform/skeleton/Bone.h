#pragma once
// Bone: one bone of a Skeleton instance. The local pose (x, y, rotation, scaleX, scaleY) is
// what animations and constraints write; the world transform is derived from it and the
// parent's world transform by Skeleton::updateWorldTransform. "World" is skeleton space: the
// owning object's local space. A Bone lives inside its Skeleton; do not keep it past the skeleton.
#include "platform/core/Math.h"
#include "platform/skeleton/SkeletonData.h"

class Bone {
public:
    Bone(const BoneData& data, const Bone* parent);

    const BoneData& data() const { return *data_; }
    const std::string& name() const { return data_->name; }
    const Bone* parent() const { return parent_; }

    // Local pose relative to the parent, degrees for rotation.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;

    void setToSetupPose();
    /// Recomputes the world transform from the local pose; the parent's must be current.
    void updateWorldTransform();

    Vec2 worldPosition() const { return {worldX_, worldY_}; }
    /// Degrees, of the bone's x axis.
    float worldRotation() const;
    float worldScaleX() const;
    float worldScaleY() const;
    /// The bone's frame in skeleton space as a 3D matrix (z untouched), for drawing.
    Mat4 worldMatrix() const;
    Vec2 localToWorld(Vec2 local) const;
    Vec2 worldToLocal(Vec2 world) const;
    /// Sets the local position so the bone's origin lands at `world` (skeleton space). The world
    /// transform follows at the next updateWorldTransform.
    void setWorldPosition(Vec2 world);

private:
    const BoneData* data_;
    const Bone* parent_;
    // World = [a b; c d] * local + (worldX, worldY).
    float a_ = 1, b_ = 0, c_ = 0, d_ = 1, worldX_ = 0, worldY_ = 0;
};
