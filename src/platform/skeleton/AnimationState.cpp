/*
 * Keeps one slot per track with the entry playing there, advances the entries over time and poses
 * a skeleton from them. A frame normally calls update() and then apply(); the skeleton's world
 * transforms are a separate step after that. Entries are shared with callers, so one that has been
 * replaced or cleared here lives on while somebody still holds it.
 */
#include "platform/skeleton/AnimationState.h"

#include "platform/core/Log.h"
#include "platform/skeleton/Animation.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonData.h"

namespace {
// currentName() returns a reference, so its empty result needs a string that outlives the call.
const std::string kNoName;
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

TrackEntryPtr AnimationState::setAnimation(int track, std::string_view name, bool loop) {
    const Animation* animation = data_->findAnimation(name);
    if (!animation || track < 0) {
        if (!animation) {
            Log::warn("Skeleton \"{}\" has no animation \"{}\"", data_->source(), name);
        } else {
            Log::warn("Skeleton \"{}\": track {} is not a track", data_->source(), track);
        }
        // The caller gets an entry it can use without a null check, but it is not stored in
        // tracks_, so whatever the track was playing goes on.
        return std::make_shared<TrackEntry>(nullptr, track, loop);
    }
    auto index = static_cast<std::size_t>(track);
    // Setting track 3 first makes four slots; 0 to 2 stay null, which is why the loops below test
    // each entry.
    if (tracks_.size() <= index) tracks_.resize(index + 1);
    // Aliasing pointer: the entry keeps the whole data alive, not just the animation.
    auto entry = std::make_shared<TrackEntry>(std::shared_ptr<const Animation>(data_, animation),
                                              track, loop);
    tracks_[index] = entry;
    return entry;
}

TrackEntryPtr AnimationState::current(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<std::size_t>(track)];
}

const std::string& AnimationState::currentName(int track) const {
    TrackEntryPtr entry = current(track);
    return entry ? entry->animationName() : kNoName;
}

const Animation* AnimationState::findAnimation(std::string_view name) const {
    return data_->findAnimation(name);
}

void AnimationState::clearTrack(int track) {
    if (track >= 0 && static_cast<std::size_t>(track) < tracks_.size()) {
        tracks_[static_cast<std::size_t>(track)].reset();
    }
}

void AnimationState::clearTracks() { tracks_.clear(); }

void AnimationState::update(float dt) {
    // Holds shared pointers, not indices: if one callback replaces or clears another finished
    // entry, that entry stays alive and is still notified.
    std::vector<TrackEntryPtr> done;  // allocates only in a frame where something completes
    for (const TrackEntryPtr& entry : tracks_) {
        if (entry && entry->advance(dt)) done.push_back(entry);
    }
    // Callbacks may set animations or clear tracks: the walk over tracks_ is over by now.
    for (const TrackEntryPtr& entry : done) entry->notifyComplete();
}

void AnimationState::apply(Skeleton& skeleton) const {
    // Compares identity, not content: timelines address bones by index, and those indices fit only
    // the data they were loaded with.
    if (&skeleton.data() != data_.get()) {
        Log::error("Skeleton \"{}\": posed with the animations of \"{}\"", skeleton.data().source(),
                   data_->source());
        return;
    }
    // Ascending order matters: a later track overwrites the properties it shares with an earlier
    // one.
    for (const TrackEntryPtr& entry : tracks_) {
        if (entry && entry->animation()) {
            entry->animation()->apply(skeleton, entry->trackTime(), entry->loop());
        }
    }
}
