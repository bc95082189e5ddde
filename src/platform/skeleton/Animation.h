#pragma once
// Animation: a named set of keyframed bone timelines (rotate / translate / scale), part of a
// SkeletonData and immutable after loading. Values are relative to the setup pose (see the
// format notes in SkeletonData.h).
#include <string>
#include <vector>

class Skeleton;

class Animation {
public:
    enum class Curve : unsigned char { Linear, Stepped };
    enum class Property : unsigned char { Rotate, Translate, Scale };

    struct Keyframe {
        float time = 0;
        float x = 0;  // the angle for Rotate
        float y = 0;
        Curve curve = Curve::Linear;  // shapes the segment up to the next keyframe
    };

    struct Timeline {
        int bone = 0;
        Property property = Property::Rotate;
        std::vector<Keyframe> keys;  // non-empty, time order
    };

    struct Value {
        float x = 0;
        float y = 0;
    };

    Animation(std::string name, float duration, std::vector<Timeline> timelines);

    const std::string& name() const { return name_; }
    float duration() const { return duration_; }
    const std::vector<Timeline>& timelines() const { return timelines_; }

    /// The animation's local time for a track time: wrapped into [0, duration) when looping,
    /// clamped to [0, duration] otherwise.
    float localTime(float trackTime, bool loop) const;
    /// Sets the keyed bones' local pose at `trackTime` (setup + offset); other bones are untouched.
    void apply(Skeleton& skeleton, float trackTime, bool loop) const;
    /// A timeline's value at a local time: held before the first and after the last keyframe.
    static Value sample(const Timeline& timeline, float time);

private:
    std::string name_;
    float duration_;
    std::vector<Timeline> timelines_;
};
