#include "platform/skeleton/Skeleton.h"

#include <cmath>

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    bones_.reserve(data_->bones().size());
    for (const BoneData& bd : data_->bones()) {
        const Bone* parent = bd.parent >= 0 ? &bones_[static_cast<std::size_t>(bd.parent)] : nullptr;
        bones_.emplace_back(bd, parent);
    }
    updateWorldTransform();
}

Bone* Skeleton::findBone(std::string_view name) {
    int i = data_->findBone(name);
    return i < 0 ? nullptr : &bones_[static_cast<std::size_t>(i)];
}

void Skeleton::setToSetupPose() {
    for (Bone& b : bones_) b.setToSetupPose();
}

void Skeleton::updateWorldTransform() {
    for (Bone& b : bones_) b.updateWorldTransform();
}

bool Skeleton::attachmentCorners(const SlotData& slot, std::array<Vec2, 4>& out) const {
    if (!slot.hasAttachment) return false;
    const AttachmentData& at = slot.attachment;
    float r = at.rotation * 3.14159265358979f / 180.f;
    float cs = std::cos(r), sn = std::sin(r);
    float left = -at.pivotX * at.width, right = left + at.width;
    float bottom = -at.pivotY * at.height, top = bottom + at.height;
    const Vec2 box[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    const Bone& bone = bones_[static_cast<std::size_t>(slot.bone)];
    for (int i = 0; i < 4; ++i) {
        Vec2 p{at.x + box[i].x * cs - box[i].y * sn, at.y + box[i].x * sn + box[i].y * cs};
        out[static_cast<std::size_t>(i)] = bone.localToWorld(p);
    }
    return true;
}
