#pragma once
// SkeletonAnimation: the component that plays a skeleton on its object. Each update() advances
// the animation state by Time::deltaTime, poses the bones from the setup pose and the tracks,
// then runs the registered constraints; so a bone changed from outside holds only until the
// next update (change bones in a SkeletonConstraint). Bone coordinates are the object's local
// space.
//
// Configure with the constructor or the setters before the first frame (the scene builder's
// job): the skeleton file or data, and optionally a default animation that start() puts on
// track 0 with the loop flag, unless something was set on track 0 already. A file that fails to
// load is logged and leaves an empty skeleton (every animation name is then unknown).
// Copies (instantiate) share the loaded data and start afresh from the default animation.
//
// Drawing: the slots' attachments in slot order as textured quads, in the renderer's sorting
// layer and order, tinted by color(). The images are asked for (through imageLoader) as the
// skeleton loads, and copies share them, so a builder that calls load() has them come with the
// rest of its art; a missing image is logged once and its slot skipped. An image without pixels
// yet draws nothing.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Renderer.h"
#include "platform/skeleton/TrackEntry.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class AnimationState;
class Skeleton;
class SkeletonConstraint;
class SkeletonData;
class Sprite;

class SkeletonAnimation : public Renderer, public HasColor {
public:
    /// Gives the sprite of an attachment's image file (SkeletonData::imagePath); Sprite::load
    /// while it is empty. Set once, before skeletons load; main thread.
    using ImageLoader = std::function<std::shared_ptr<Sprite>(const std::string& file)>;
    static inline ImageLoader imageLoader;

    SkeletonAnimation();
    explicit SkeletonAnimation(std::string dataFile, std::string defaultAnimation = {},
                               bool loop = false);
    explicit SkeletonAnimation(std::shared_ptr<const SkeletonData> data,
                               std::string defaultAnimation = {}, bool loop = false);
    SkeletonAnimation(const SkeletonAnimation& other);
    ~SkeletonAnimation() override;

    /// A skeleton JSON file (see SkeletonData.h), loaded at awake or first use. Setting a file
    /// or data after that replaces the skeleton and its state (tracks start empty).
    void setDataFile(std::string path);
    const std::string& dataFile() const { return dataFile_; }
    /// Already loaded data (shared with other skeletons); wins over the file.
    void setData(std::shared_ptr<const SkeletonData> data);

    void setDefaultAnimation(std::string name) { defaultAnimation_ = std::move(name); }
    const std::string& defaultAnimation() const { return defaultAnimation_; }
    /// The component's own loop setting: used for the default animation, and by callers that
    /// play "with the skeleton's loop setting".
    void setLoop(bool loop) { loop_ = loop; }
    bool loop() const { return loop_; }

    /// Loads the skeleton and asks for its images now rather than at awake or first use.
    void load() { ensureLoaded(); }
    /// Loads on first use, so these are usable before awake.
    AnimationState& state();
    Skeleton& skeleton();
    /// Shorthand for state().setAnimation.
    TrackEntryPtr setAnimation(int track, std::string_view name, bool loop);

    /// Poses the bones from the state now (setup pose, tracks, world transforms, constraints).
    /// update() does this after advancing time.
    void pose();

    /// Called by SkeletonConstraint; registering twice is harmless.
    void registerConstraint(SkeletonConstraint* constraint);
    void unregisterConstraint(SkeletonConstraint* constraint);

    Color color() const override { return color_; }
    void setColor(const Color& c) override { color_ = c; }

    void awake() override;
    void start() override;
    void update() override;
    void draw(RenderContext& context) override;
    /// Box around the attachments as posed now.
    Bounds bounds() const override;
    void describe(nlohmann::json& out) const override;

private:
    void ensureLoaded();
    void unload();
    void loadImages();

    std::string dataFile_;
    std::string defaultAnimation_;
    bool loop_ = false;
    Color color_;
    std::shared_ptr<const SkeletonData> data_;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    std::vector<Ref<SkeletonConstraint>> constraints_;
    std::vector<SkeletonConstraint*> constraintScratch_;
    std::vector<std::shared_ptr<Sprite>> images_;  // per slot; null where there is none
};
