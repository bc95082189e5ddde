#pragma once
// AnimationState: which animation plays on each track of a skeleton, and for how long.
// update(dt) advances every track and completes finished non-looping entries; apply() poses a
// skeleton from the tracks, lower tracks first, so a higher track overrides the bones it keys.
// Main thread only (completion wakes sequences).
#include "platform/skeleton/TrackEntry.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Animation;
class Skeleton;
class SkeletonData;

class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }

    /// Starts `name` on `track` from time 0, replacing what the track played (also when it is the
    /// same animation). An unknown name or a negative track is logged and changes nothing; the
    /// result is then an empty entry.
    TrackEntryPtr setAnimation(int track, std::string_view name, bool loop);
    /// The track's entry, or nullptr when nothing was set on it. A completed non-looping entry
    /// stays current (holding its last pose) until replaced or cleared.
    TrackEntryPtr current(int track) const;
    /// The name of the track's current animation; empty when there is none.
    const std::string& currentName(int track) const;
    /// nullptr when the skeleton has no such animation.
    const Animation* findAnimation(std::string_view name) const;

    void clearTrack(int track);
    void clearTracks();

    /// Advances all tracks by dt seconds. Entries that complete in this step run their
    /// callbacks after every track has advanced, so a callback may set animations freely.
    void update(float dt);
    /// Writes the tracks' poses into the skeleton's bones (it must use this state's data).
    /// Bones no track keys keep whatever pose they had; reset them with setToSetupPose first.
    void apply(Skeleton& skeleton) const;

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<TrackEntryPtr> tracks_;
};
