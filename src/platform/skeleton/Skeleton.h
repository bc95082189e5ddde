#pragma once
// Skeleton: one posable instance of a SkeletonData. Bones are stored in data order, so every
// parent precedes its children and one forward pass computes world transforms parent-first.
// World transforms are in skeleton space (the owning object's local space).
#include "platform/core/Math.h"
#include "platform/skeleton/Bone.h"
#include "platform/skeleton/SkeletonData.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    // Bones point at their parents inside bones_, so a skeleton is never copied or moved.
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }

    std::size_t boneCount() const { return bones_.size(); }
    Bone& bone(std::size_t i) { return bones_[i]; }
    const Bone& bone(std::size_t i) const { return bones_[i]; }
    /// nullptr when there is no such bone.
    Bone* findBone(std::string_view name);

    void setToSetupPose();
    void updateWorldTransform();

    /// The frame of a slot's attachment in skeleton space: its origin is the image's pivot, its
    /// axes the image's (one unit = one skeleton unit). Identity for a slot without attachment.
    Mat4 attachmentFrame(const SlotData& slot) const;
    /// Corners of a slot's attachment in skeleton space: bottom left, bottom right, top right,
    /// top left of the image. False (and `out` untouched) when the slot has no attachment.
    bool attachmentCorners(const SlotData& slot, std::array<Vec2, 4>& out) const;

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;  // never resized after construction
};
