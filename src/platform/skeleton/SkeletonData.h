#pragma once
// SkeletonData: the immutable, shareable description of a 2D skeleton (bones, slots with their
// image attachments, named animations), parsed from a JSON file. Many Skeleton instances share
// one SkeletonData through a shared_ptr; nothing here changes after loading.
//
// File format (UTF-8 JSON; lengths in skeleton units, which are the owning object's local units;
// angles in degrees, counter-clockwise; y up). Unknown keys are errors, so typos are caught.
//
// {
//   "bones": [                       required; a parent must come before its children
//     { "name": "root" },            name: required, unique
//     { "name": "arm", "parent": "root",
//       "x": 0, "y": 1, "rotation": 0, "scaleX": 1, "scaleY": 1 }   setup pose, defaults shown
//   ],
//   "slots": [                       optional; list order is draw order (first drawn first)
//     { "name": "arm", "bone": "arm",
//       "attachment": {              optional; a slot without one draws nothing
//         "image": "parts/arm.png",  required; sprite path relative to this file's folder
//         "x": 0, "y": 0, "rotation": 0,          placement in the bone's space
//         "width": 0.5, "height": 2,              required, > 0
//         "pivotX": 0.5, "pivotY": 0.5 } }        image point placed at (x, y); 0..1 from bottom
//         left
//   ],
//   "animations": {                  optional; keyed by animation name
//     "wave": {
//       "duration": 1.0,             optional, >= 0; default: the last keyframe time
//       "bones": {                   keyed by bone name
//         "arm": {
//           "rotate":    [ { "time": 0, "value": 0 }, { "time": 0.5, "value": 30 } ],
//           "translate": [ { "time": 0, "x": 0, "y": 0, "curve": "stepped" } ],
//           "scale":     [ { "time": 0, "x": 1, "y": 1 } ]
//         } } } }
// }
//
// Keyframes of a timeline are in time order (time >= 0, non-decreasing). "curve" ("linear", the
// default, or "stepped") shapes the segment from that keyframe to the next. Values are relative
// to the setup pose: rotate and translate add to it, scale multiplies it. Rotation values are
// interpolated as written (no wrap-around), so 350 -> 10 turns back through 180.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class Animation;

/// A malformed skeleton file. The message names the file and the offending key.
class SkeletonDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct BoneData {
    std::string name;
    int parent = -1;  // index of an earlier bone, -1 for a root
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct AttachmentData {
    std::string image;  // relative to SkeletonData::folder()
    float x = 0, y = 0, rotation = 0;
    float width = 0, height = 0;
    float pivotX = 0.5f, pivotY = 0.5f;
};

struct SlotData {
    std::string name;
    int bone = 0;
    bool hasAttachment = false;
    AttachmentData attachment;
};

class SkeletonData {
public:
    SkeletonData();
    ~SkeletonData();
    SkeletonData(const SkeletonData&) = delete;
    SkeletonData& operator=(const SkeletonData&) = delete;

    /// Reads and parses a file. Throws SkeletonDataError (unreadable file, bad JSON, bad key).
    static std::shared_ptr<const SkeletonData> loadFile(const std::string& path);
    /// Parses JSON text. `source` names it in errors; `folder` is where attachment images live.
    static std::shared_ptr<const SkeletonData> parse(std::string_view json, std::string source,
                                                     std::string folder = {});
    /// A skeleton with nothing in it (what a component shows when its file failed to load).
    static std::shared_ptr<const SkeletonData> empty(std::string source = {});

    const std::string& source() const { return source_; }
    const std::string& folder() const { return folder_; }
    const std::vector<BoneData>& bones() const { return bones_; }
    const std::vector<SlotData>& slots() const { return slots_; }
    std::size_t animationCount() const { return animations_.size(); }
    const Animation& animation(std::size_t i) const { return *animations_[i]; }

    /// -1 when there is no such bone / slot.
    int findBone(std::string_view name) const;
    int findSlot(std::string_view name) const;
    /// nullptr when there is no such animation. The pointer lives as long as this data.
    const Animation* findAnimation(std::string_view name) const;
    /// Folder + image path of a slot's attachment (empty when the slot has none).
    std::string imagePath(const SlotData& slot) const;

private:
    std::string source_;
    std::string folder_;
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::vector<std::unique_ptr<Animation>> animations_;  // sorted by name
};
