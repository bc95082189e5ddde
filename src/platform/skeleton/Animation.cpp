/*
 * Samples keyframed timelines at a moment in time and writes the result into a skeleton's bones.
 * apply() converts track time to local time once, samples each timeline there and combines the
 * value with the bone's setup pose. Only local pose fields change, so world transforms must be
 * updated afterwards.
 */
#include "platform/skeleton/Animation.h"

#include "platform/skeleton/Bone.h"
#include "platform/skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>

Animation::Animation(std::string name, float duration, std::vector<Timeline> timelines)
    : name_(std::move(name)), duration_(duration), timelines_(std::move(timelines)) {}

float Animation::localTime(float trackTime, bool loop) const {
    // Also keeps a zero duration away from fmod, which would return NaN.
    if (duration_ <= 0 || trackTime <= 0) return 0;
    if (!loop) return std::min(trackTime, duration_);
    // With a duration of 2, a track time of 5 gives 1, and exactly 2 gives 0.
    return std::fmod(trackTime, duration_);
}

Animation::Value Animation::sample(const Timeline& timeline, float time) {
    const auto& keys = timeline.keys;
    // First keyframe strictly after `time`; the segment starts one before it.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    // Reading front() relies on the timeline having at least one key.
    if (next == keys.begin()) return {keys.front().x, keys.front().y};
    const Keyframe& from = *(next - 1);
    if (next == keys.end() || from.curve == Curve::Stepped) return {from.x, from.y};
    const Keyframe& to = *next;
    float span = to.time - from.time;
    float f = span > 0 ? (time - from.time) / span : 1.f;
    // Keys x=10 at time 1 and x=30 at time 3, sampled at 1.5, give f=0.25 and x=15. Angles blend
    // the same plain way: 350 to 10 passes through 180.
    return {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
}

void Animation::apply(Skeleton& skeleton, float trackTime, bool loop) const {
    float t = localTime(trackTime, loop);
    for (const Timeline& tl : timelines_) {
        Bone& bone = skeleton.bone(static_cast<std::size_t>(tl.bone));
        const BoneData& setup = bone.data();
        Value v = sample(tl, t);
        switch (tl.property) {
            case Property::Rotate:
                // Computed from the setup pose, not the current one, so repeated calls do not
                // accumulate.
                bone.rotation = setup.rotation + v.x;
                break;
            case Property::Translate:
                bone.x = setup.x + v.x;
                bone.y = setup.y + v.y;
                break;
            case Property::Scale:
                // Scale is a factor: a key of 1 leaves the setup scale as it is.
                bone.scaleX = setup.scaleX * v.x;
                bone.scaleY = setup.scaleY * v.y;
                break;
        }
    }
}
