/*
 * Plays a skeleton on an object and draws it. ensureLoaded turns the data or file into a skeleton,
 * an animation state and a list of images, and the methods that need them call it first. Each
 * update advances the state, then pose writes the bones; draw and bounds only read that result and
 * never load. Replacing the file or data discards what was built, and the next use builds it
 * again.
 */
#include "platform/skeleton/SkeletonAnimation.h"

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Sprite.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonConstraint.h"
#include "platform/skeleton/SkeletonData.h"

#include <nlohmann/json.hpp>

#include <algorithm>

SkeletonAnimation::SkeletonAnimation() = default;

SkeletonAnimation::SkeletonAnimation(std::string dataFile, std::string defaultAnimation, bool loop)
    : dataFile_(std::move(dataFile)), defaultAnimation_(std::move(defaultAnimation)), loop_(loop) {}

SkeletonAnimation::SkeletonAnimation(std::shared_ptr<const SkeletonData> data,
                                     std::string defaultAnimation, bool loop)
    : defaultAnimation_(std::move(defaultAnimation)), loop_(loop), data_(std::move(data)) {}

// The pose, state and constraint list belong to one instance; the copy builds its own and shares
// the images.
SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& other)
    : Renderer(other),
      HasColor(other),
      dataFile_(other.dataFile_),
      defaultAnimation_(other.defaultAnimation_),
      loop_(other.loop_),
      color_(other.color_),
      data_(other.data_),
      images_(other.images_) {}

// Defined here because the header only forward-declares Skeleton and AnimationState, and
// unique_ptr needs the full types to delete them.
SkeletonAnimation::~SkeletonAnimation() = default;

void SkeletonAnimation::setDataFile(std::string path) {
    dataFile_ = std::move(path);
    // Loaded data wins over the file, so keeping it would stop the new file from being read.
    data_.reset();
    unload();
}

// With null data the next load falls back to dataFile_, which is left as it was.
void SkeletonAnimation::setData(std::shared_ptr<const SkeletonData> data) {
    data_ = std::move(data);
    unload();
}

// References obtained from state() or skeleton() end here. Registered constraints stay, since they
// belong to the component and not to the skeleton.
void SkeletonAnimation::unload() {
    state_.reset();
    skeleton_.reset();
    images_.clear();
}

void SkeletonAnimation::ensureLoaded() {
    // state_ serves as the loaded flag: it and skeleton_ are created and reset together.
    if (state_) return;
    if (!data_) {
        if (dataFile_.empty()) {
            Log::warn("SkeletonAnimation on '{}' has no skeleton file", object().path());
            // Empty data stands in so that later calls neither warn again nor find a null data_;
            // setDataFile clears it.
            data_ = SkeletonData::empty();
        } else {
            try {
                data_ = SkeletonData::loadFile(dataFile_);
            } catch (const std::exception& e) {  // logged once; the object then draws nothing
                Log::error("SkeletonAnimation on '{}': {}", object().path(), e.what());
                data_ = SkeletonData::empty(dataFile_);
            }
        }
    }
    skeleton_ = std::make_unique<Skeleton>(data_);
    state_ = std::make_unique<AnimationState>(data_);
    // A copy made from a loaded component already holds one image entry per slot, so the counts
    // match and it keeps sharing them. After unload the list is empty and is filled again.
    if (images_.size() != data_->slots().size()) loadImages();
}

AnimationState& SkeletonAnimation::state() {
    ensureLoaded();
    return *state_;
}

Skeleton& SkeletonAnimation::skeleton() {
    ensureLoaded();
    return *skeleton_;
}

TrackEntryPtr SkeletonAnimation::setAnimation(int track, std::string_view name, bool loop) {
    return state().setAnimation(track, name, loop);
}

// Loads early when configured, so a broken file shows in the log at creation; a component
// added first and configured right after loads at its first use instead.
void SkeletonAnimation::awake() {
    if (data_ || !dataFile_.empty()) ensureLoaded();
}

void SkeletonAnimation::start() {
    ensureLoaded();
    // An entry that has already completed still counts as current, so it too keeps the default
    // animation from starting.
    if (!defaultAnimation_.empty() && !state_->current(0)) {
        state_->setAnimation(0, defaultAnimation_, loop_);
    }
}

void SkeletonAnimation::update() {
    ensureLoaded();
    // Completion callbacks run inside this call, before posing, so an animation they set already
    // shows in this frame.
    state_->update(Time::deltaTime());
    pose();
}

void SkeletonAnimation::pose() {
    ensureLoaded();
    // Tracks write only the bones they key; without the reset, other bones would keep what a
    // constraint or outside code gave them last frame.
    skeleton_->setToSetupPose();
    state_->apply(*skeleton_);
    // Constraints may read world positions, so these must match the tracks' pose before the first
    // one runs.
    skeleton_->updateWorldTransform();
    if (constraints_.empty()) return;

    // A constraint may enable or disable others while it runs: walk a snapshot.
    constraintScratch_.clear();
    for (const Ref<SkeletonConstraint>& ref : constraints_) {
        if (SkeletonConstraint* c = ref.get()) constraintScratch_.push_back(c);
    }
    for (SkeletonConstraint* c : constraintScratch_) {
        // Tested here rather than when the snapshot is taken, so a constraint disabled by an
        // earlier one is skipped in this same pass. One registered during the walk waits for the
        // next pose.
        if (!c->isActiveAndEnabled()) continue;
        // One faulty constraint must not stop the others or the skeleton.
        try {
            c->apply(*skeleton_);
        } catch (const std::exception& e) {
            Log::error("{} on '{}' threw in apply: {}", c->typeName(), c->object().path(),
                       e.what());
        }
    }
    // Constraints change local poses; this carries their changes to the world transforms that draw
    // and bounds use.
    skeleton_->updateWorldTransform();
}

void SkeletonAnimation::registerConstraint(SkeletonConstraint* constraint) {
    Ref<SkeletonConstraint> ref(constraint);
    // Constraints run in the order they were registered, and registering again does not move one.
    if (std::find(constraints_.begin(), constraints_.end(), ref) == constraints_.end()) {
        constraints_.push_back(ref);
    }
}

void SkeletonAnimation::unregisterConstraint(SkeletonConstraint* constraint) {
    Ref<SkeletonConstraint> ref(constraint);
    // Also drops references whose constraint is gone.
    std::erase_if(constraints_, [&](const Ref<SkeletonConstraint>& r) { return r == ref || !r; });
}

void SkeletonAnimation::loadImages() {
    const auto& slots = data_->slots();
    // One entry per slot, null where there is no image, so that draw can use the slot's index for
    // both lists.
    images_.assign(slots.size(), nullptr);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i].hasAttachment) continue;
        const std::string file = data_->imagePath(slots[i]);
        images_[i] = imageLoader ? imageLoader(file) : Sprite::load(file);  // logs when it fails
        if (!images_[i]) {
            Log::error("SkeletonAnimation on '{}': slot \"{}\" has no image", object().path(),
                       slots[i].name);
        }
    }
}

void SkeletonAnimation::draw(RenderContext& context) {
    // Nothing is drawn before loading or after unload; past this test images_ has an entry for
    // each slot.
    if (!skeleton_) return;
    const Mat4 world = transform().localToWorldMatrix();
    const auto& slots = data_->slots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const Sprite* image = images_[i].get();
        if (!image) continue;
        const AttachmentData& at = slots[i].attachment;
        // The quad's size comes from the attachment, not from the image's pixels. The matrix goes
        // from attachment to skeleton space, then through the object's transform to the world.
        context.drawTexture(*image->texture(), image->region(), {at.width, at.height},
                            {at.pivotX, at.pivotY}, world * skeleton_->attachmentFrame(slots[i]),
                            color_);
    }
}

Bounds SkeletonAnimation::bounds() const {
    if (!skeleton_) return Renderer::bounds();
    const Mat4 world = transform().localToWorldMatrix();
    bool any = false;
    Bounds box;
    std::array<Vec2, 4> corners{};
    for (const SlotData& slot : data_->slots()) {
        if (!skeleton_->attachmentCorners(slot, corners)) continue;
        for (Vec2 c : corners) {
            Vec3 p(world * Vec4(c, 0.f, 1.f));
            // The box starts as a point at the first corner: corners from (2,1) to (4,3) give just
            // that area, without stretching to the origin.
            if (!any) box = Bounds{p, Vec3(0.f)};
            box.encapsulate(p);
            any = true;
        }
    }
    // Without any attachment there is no corner to measure, so the base renderer's box is used. A
    // slot whose image is missing still counts.
    return any ? box : Renderer::bounds();
}

void SkeletonAnimation::describe(nlohmann::json& out) const {
    Renderer::describe(out);
    // Does not load anything: until data exists the configured file name is given, and "animation"
    // is left out while there is no state.
    out["skeleton"] = data_ ? data_->source() : dataFile_;
    if (state_) out["animation"] = state_->currentName(0);
}
