/*
 * Instantiates bones from shared data and places slot attachments with them. Bones follow the
 * order of the data, so an index there is valid here too, and that order must put parents before
 * children. Attachment frames and corners use the bones' world transforms as last updated.
 */
#include "platform/skeleton/Skeleton.h"

#include <glm/gtc/matrix_transform.hpp>

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    // Children point at their parents inside this vector; without the reserve, growth would move
    // the bones and leave those pointers dangling.
    bones_.reserve(data_->bones().size());
    for (const BoneData& bd : data_->bones()) {
        const Bone* parent =
            bd.parent >= 0 ? &bones_[static_cast<std::size_t>(bd.parent)] : nullptr;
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
    // One forward pass is enough because each parent comes before its children.
    for (Bone& b : bones_) b.updateWorldTransform();
}

Mat4 Skeleton::attachmentFrame(const SlotData& slot) const {
    if (!slot.hasAttachment) return Mat4(1.f);
    const AttachmentData& at = slot.attachment;
    const Bone& bone = bones_[static_cast<std::size_t>(slot.bone)];
    Mat4 local = glm::translate(Mat4(1.f), Vec3(at.x, at.y, 0.f));
    local = glm::rotate(local, glm::radians(at.rotation), Vec3(0.f, 0.f, 1.f));
    // Right to left: the attachment's rotation, its offset, then the bone's transform.
    return bone.worldMatrix() * local;
}

bool Skeleton::attachmentCorners(const SlotData& slot, std::array<Vec2, 4>& out) const {
    if (!slot.hasAttachment) return false;
    const AttachmentData& at = slot.attachment;
    const Mat4 frame = attachmentFrame(slot);
    // The pivot is a fraction of the size: 0.5 with width 100 gives -50 to 50, and 0 gives 0 to
    // 100.
    const float left = -at.pivotX * at.width, right = left + at.width;
    const float bottom = -at.pivotY * at.height, top = bottom + at.height;
    const Vec2 box[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    for (std::size_t i = 0; i < 4; ++i) out[i] = Vec2(frame * Vec4(box[i], 0.f, 1.f));
    return true;
}
