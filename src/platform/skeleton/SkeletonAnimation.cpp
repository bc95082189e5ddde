#include "platform/skeleton/SkeletonAnimation.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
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

// The pose, state and constraint list belong to one instance; the copy builds its own.
SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& other)
    : Component(other),
      dataFile_(other.dataFile_),
      defaultAnimation_(other.defaultAnimation_),
      loop_(other.loop_),
      data_(other.data_) {}

SkeletonAnimation::~SkeletonAnimation() = default;

void SkeletonAnimation::setDataFile(std::string path) {
    dataFile_ = std::move(path);
    data_.reset();
    unload();
}

void SkeletonAnimation::setData(std::shared_ptr<const SkeletonData> data) {
    data_ = std::move(data);
    unload();
}

void SkeletonAnimation::unload() {
    state_.reset();
    skeleton_.reset();
}

void SkeletonAnimation::ensureLoaded() {
    if (state_) return;
    if (!data_) {
        if (dataFile_.empty()) {
            Log::warn("SkeletonAnimation on '{}' has no skeleton file", object().path());
            data_ = SkeletonData::empty();
        } else {
            try {
                data_ = SkeletonData::loadFile(dataFile_);
            } catch (const SkeletonDataError& e) {
                Log::error("SkeletonAnimation on '{}': {}", object().path(), e.what());
                data_ = SkeletonData::empty(dataFile_);
            }
        }
    }
    skeleton_ = std::make_unique<Skeleton>(data_);
    state_ = std::make_unique<AnimationState>(data_);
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
    if (!defaultAnimation_.empty() && !state_->current(0)) {
        state_->setAnimation(0, defaultAnimation_, loop_);
    }
}

void SkeletonAnimation::update() {
    ensureLoaded();
    state_->update(Time::deltaTime());
    pose();
}

void SkeletonAnimation::pose() {
    ensureLoaded();
    skeleton_->setToSetupPose();
    state_->apply(*skeleton_);
    skeleton_->updateWorldTransform();
    if (constraints_.empty()) return;

    // A constraint may enable or disable others while it runs: walk a snapshot.
    constraintScratch_.clear();
    for (const Ref<SkeletonConstraint>& ref : constraints_) {
        if (SkeletonConstraint* c = ref.get()) constraintScratch_.push_back(c);
    }
    for (SkeletonConstraint* c : constraintScratch_) {
        if (!c->isActiveAndEnabled()) continue;
        // One faulty constraint must not stop the others or the skeleton.
        try {
            c->apply(*skeleton_);
        } catch (const std::exception& e) {
            Log::error("{} on '{}' threw in apply: {}", c->typeName(), c->object().path(), e.what());
        }
    }
    skeleton_->updateWorldTransform();
}

void SkeletonAnimation::registerConstraint(SkeletonConstraint* constraint) {
    Ref<SkeletonConstraint> ref(constraint);
    if (std::find(constraints_.begin(), constraints_.end(), ref) == constraints_.end()) {
        constraints_.push_back(ref);
    }
}

void SkeletonAnimation::unregisterConstraint(SkeletonConstraint* constraint) {
    Ref<SkeletonConstraint> ref(constraint);
    std::erase_if(constraints_, [&](const Ref<SkeletonConstraint>& r) { return r == ref || !r; });
}

void SkeletonAnimation::describe(nlohmann::json& out) const {
    out["skeleton"] = data_ ? data_->source() : dataFile_;
    if (state_) out["animation"] = state_->currentName(0);
}
