/*
 * Turns JSON text into a SkeletonData, checking structure and ranges on the way and throwing
 * SkeletonDataError at the first problem. parse() reads bones, then slots, then animations,
 * because the later sections resolve bone names to indices in the list already built. A Reader
 * supplies the source name and the helpers pass along the path of the value being read, so a
 * message can point at the exact key. Once built, the data is searched by name: bones and slots
 * linearly, animations by binary search.
 */
#include "platform/skeleton/SkeletonData.h"

#include "platform/skeleton/Animation.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>

using nlohmann::json;

namespace {

// Reads one JSON value with the path that leads to it, so every error can name the key.
class Reader {
public:
    Reader(const std::string& source) : source_(source) {}

    // Builds messages such as "a.json: bones[1].name: missing". It never returns, so code after a
    // failed check can rely on the condition it tested.
    [[noreturn]] void fail(const std::string& path, const std::string& problem) const {
        throw SkeletonDataError(source_ + ": " + path + ": " + problem);
    }

    void expectObject(const json& v, const std::string& path) const {
        if (!v.is_object()) fail(path, "expected an object");
    }
    void expectArray(const json& v, const std::string& path) const {
        if (!v.is_array()) fail(path, "expected an array");
    }
    // Call expectObject() first: key() is valid only on iterators over a JSON object.
    void onlyKeys(const json& obj, const std::string& path,
                  std::initializer_list<std::string_view> allowed) const {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
                fail(join(path, it.key()), "unknown key");
            }
        }
    }
    // The fallback covers an absent key only; a key that is present with null or a string is an
    // error.
    float number(const json& obj, const std::string& path, const char* key, float fallback) const {
        auto it = obj.find(key);
        if (it == obj.end()) return fallback;
        if (!it->is_number()) fail(join(path, key), "expected a number");
        return it->get<float>();
    }
    float requiredNumber(const json& obj, const std::string& path, const char* key) const {
        // Presence is tested here, so the 0 handed to number() as a fallback is never used.
        if (!obj.contains(key)) fail(join(path, key), "missing");
        return number(obj, path, key, 0);
    }
    std::string string(const json& obj, const std::string& path, const char* key) const {
        auto it = obj.find(key);
        if (it == obj.end()) fail(join(path, key), "missing");
        if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
            fail(join(path, key), "expected a non-empty string");
        }
        return it->get<std::string>();
    }

    // An empty path stands for the top level: joining "" and "bones" gives "bones", without a
    // leading dot.
    static std::string join(const std::string& path, std::string_view key) {
        return path.empty() ? std::string(key) : path + "." + std::string(key);
    }
    static std::string index(const std::string& path, std::size_t i) {
        return path + "[" + std::to_string(i) + "]";
    }

private:
    // Refers to the caller's string, which must outlive the Reader. parse() passes data->source_,
    // because its own parameter has been moved from by then.
    const std::string& source_;
};

// Only bones already read are visible in `earlier`, which enforces parent-before-child order and
// rules out cycles. After "root", a bone "arm" with parent "root" gets index 0, while "arm" naming
// itself as parent fails.
BoneData readBone(const Reader& r, const json& v, const std::string& path,
                  const std::vector<BoneData>& earlier) {
    r.expectObject(v, path);
    r.onlyKeys(v, path, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY"});
    BoneData b;
    b.name = r.string(v, path, "name");
    for (const BoneData& e : earlier) {
        if (e.name == b.name)
            r.fail(Reader::join(path, "name"), "duplicate bone \"" + b.name + "\"");
    }
    if (v.contains("parent")) {
        std::string parent = r.string(v, path, "parent");
        auto it = std::find_if(earlier.begin(), earlier.end(),
                               [&](const BoneData& e) { return e.name == parent; });
        if (it == earlier.end()) {
            r.fail(Reader::join(path, "parent"), "\"" + parent + "\" is not an earlier bone");
        }
        b.parent = static_cast<int>(it - earlier.begin());
    }
    // Left-out values give a neutral placement: no offset, no rotation, scale 1.
    b.x = r.number(v, path, "x", 0);
    b.y = r.number(v, path, "y", 0);
    b.rotation = r.number(v, path, "rotation", 0);
    b.scaleX = r.number(v, path, "scaleX", 1);
    b.scaleY = r.number(v, path, "scaleY", 1);
    return b;
}

AttachmentData readAttachment(const Reader& r, const json& v, const std::string& path) {
    r.expectObject(v, path);
    r.onlyKeys(v, path, {"image", "x", "y", "rotation", "width", "height", "pivotX", "pivotY"});
    AttachmentData a;
    a.image = r.string(v, path, "image");
    a.x = r.number(v, path, "x", 0);
    a.y = r.number(v, path, "y", 0);
    a.rotation = r.number(v, path, "rotation", 0);
    // Size has no default and must come from the file; a left-out pivot means the image's centre.
    a.width = r.requiredNumber(v, path, "width");
    a.height = r.requiredNumber(v, path, "height");
    if (a.width <= 0) r.fail(Reader::join(path, "width"), "must be > 0");
    if (a.height <= 0) r.fail(Reader::join(path, "height"), "must be > 0");
    a.pivotX = r.number(v, path, "pivotX", 0.5f);
    a.pivotY = r.number(v, path, "pivotY", 0.5f);
    return a;
}

std::vector<Animation::Keyframe> readKeys(const Reader& r, const json& v, const std::string& path,
                                          Animation::Property property) {
    r.expectArray(v, path);
    // readAnimation() calls keys.back() on the result, so an empty list must not get through.
    if (v.empty()) r.fail(path, "needs at least one keyframe");
    std::vector<Animation::Keyframe> keys;
    for (std::size_t i = 0; i < v.size(); ++i) {
        std::string kp = Reader::index(path, i);
        const json& k = v[i];
        r.expectObject(k, kp);
        Animation::Keyframe key;
        key.time = r.requiredNumber(k, kp, "time");
        if (key.time < 0) r.fail(Reader::join(kp, "time"), "must be >= 0");
        // Equal times are accepted: 0, 0.5, 0.5 passes, while 0.5 followed by 0.4 fails.
        if (!keys.empty() && key.time < keys.back().time) {
            r.fail(Reader::join(kp, "time"), "keyframes must be in time order");
        }
        if (property == Animation::Property::Rotate) {
            r.onlyKeys(k, kp, {"time", "value", "curve"});
            // A rotation uses only the x component of the keyframe.
            key.x = r.number(k, kp, "value", 0);
        } else {
            r.onlyKeys(k, kp, {"time", "x", "y", "curve"});
            // A left-out component means no change from the setup pose: 1 for scale, which
            // multiplies, and 0 for translate, which adds. A scale key with only "x": 2 becomes
            // (2, 1).
            float unit = property == Animation::Property::Scale ? 1.f : 0.f;
            key.x = r.number(k, kp, "x", unit);
            key.y = r.number(k, kp, "y", unit);
        }
        if (k.contains("curve")) {
            std::string curve = r.string(k, kp, "curve");
            if (curve == "stepped") {
                key.curve = Animation::Curve::Stepped;
            } else if (curve != "linear") {
                // An explicit "linear" takes neither branch and leaves key.curve at its default.
                r.fail(Reader::join(kp, "curve"), "expected \"linear\" or \"stepped\"");
            }
        }
        keys.push_back(key);
    }
    return keys;
}

// Produces one timeline per bone and property, so a bone with "rotate" and "scale" yields two
// timelines with the same bone index. The skeleton's bones must already be complete, since names
// are looked up in it.
std::unique_ptr<Animation> readAnimation(const Reader& r, const std::string& name, const json& v,
                                         const std::string& path, const SkeletonData& skeleton) {
    r.expectObject(v, path);
    r.onlyKeys(v, path, {"duration", "bones"});
    std::vector<Animation::Timeline> timelines;
    float lastKey = 0;
    if (auto bones = v.find("bones"); bones != v.end()) {
        std::string bp = Reader::join(path, "bones");
        r.expectObject(*bones, bp);
        for (auto it = bones->begin(); it != bones->end(); ++it) {
            std::string tp = Reader::join(bp, it.key());
            int bone = skeleton.findBone(it.key());
            if (bone < 0) r.fail(tp, "no such bone");
            r.expectObject(it.value(), tp);
            r.onlyKeys(it.value(), tp, {"rotate", "translate", "scale"});
            static constexpr std::pair<const char*, Animation::Property> kProps[] = {
                {"rotate", Animation::Property::Rotate},
                {"translate", Animation::Property::Translate},
                {"scale", Animation::Property::Scale}};
            // Walking this table fixes the order of a bone's timelines as rotate, translate,
            // scale, whatever the order in the file.
            for (auto [key, property] : kProps) {
                auto keys = it.value().find(key);
                if (keys == it.value().end()) continue;
                Animation::Timeline tl{bone, property,
                                       readKeys(r, *keys, Reader::join(tp, key), property)};
                // readKeys() guarantees time order, so the last key is the latest of its timeline.
                lastKey = std::max(lastKey, tl.keys.back().time);
                timelines.push_back(std::move(tl));
            }
        }
    }
    // Timelines ending at 0.5 and 0.8 give a duration of 0.8. An explicit "duration" replaces that
    // even when it is shorter, and with neither keys nor "duration" the result is 0.
    float duration = lastKey;
    if (v.contains("duration")) {
        duration = r.number(v, path, "duration", 0);
        if (duration < 0) r.fail(Reader::join(path, "duration"), "must be >= 0");
    }
    return std::make_unique<Animation>(name, duration, std::move(timelines));
}

}  // namespace

// Constructor and destructor live here because animations_ holds unique_ptrs to Animation, which
// is incomplete in the header.
SkeletonData::SkeletonData() = default;
SkeletonData::~SkeletonData() = default;

std::shared_ptr<const SkeletonData> SkeletonData::loadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SkeletonDataError(path + ": cannot read the file");
    std::ostringstream text;
    text << in.rdbuf();
    // "data/a.json" gives the folder "data"; a bare "a.json" gives an empty folder, and
    // imagePath() then returns image names as written.
    std::string folder = std::filesystem::path(path).parent_path().string();
    return parse(text.str(), path, folder);
}

// Without slots or animations there is nothing to draw and every animation lookup gives nullptr,
// yet callers still get a non-null pointer.
std::shared_ptr<const SkeletonData> SkeletonData::empty(std::string source) {
    auto data = std::make_shared<SkeletonData>();
    data->source_ = std::move(source);
    return data;
}

std::shared_ptr<const SkeletonData> SkeletonData::parse(std::string_view text, std::string source,
                                                        std::string folder) {
    auto data = std::make_shared<SkeletonData>();
    data->source_ = std::move(source);
    data->folder_ = std::move(folder);
    const Reader r(data->source_);

    json root;
    try {
        // Syntax errors are rethrown as SkeletonDataError, so callers handle bad text and bad keys
        // through one type.
        root = json::parse(text);
    } catch (const json::exception& e) {
        throw SkeletonDataError(data->source_ + ": invalid JSON: " + e.what());
    }
    r.expectObject(root, "(top level)");
    r.onlyKeys(root, "", {"bones", "slots", "animations"});

    auto bones = root.find("bones");
    if (bones == root.end()) r.fail("bones", "missing");
    r.expectArray(*bones, "bones");
    for (std::size_t i = 0; i < bones->size(); ++i) {
        // The list being filled is also passed as `earlier`; readBone() has returned before
        // push_back changes it.
        data->bones_.push_back(readBone(r, (*bones)[i], Reader::index("bones", i), data->bones_));
    }

    if (auto slots = root.find("slots"); slots != root.end()) {
        r.expectArray(*slots, "slots");
        for (std::size_t i = 0; i < slots->size(); ++i) {
            std::string path = Reader::index("slots", i);
            const json& v = (*slots)[i];
            r.expectObject(v, path);
            r.onlyKeys(v, path, {"name", "bone", "attachment"});
            SlotData slot;
            slot.name = r.string(v, path, "name");
            // The slot is appended only at the end of the loop body, so this search sees just the
            // slots before it.
            if (data->findSlot(slot.name) >= 0) {
                r.fail(Reader::join(path, "name"), "duplicate slot \"" + slot.name + "\"");
            }
            std::string bone = r.string(v, path, "bone");
            slot.bone = data->findBone(bone);
            if (slot.bone < 0) r.fail(Reader::join(path, "bone"), "no bone \"" + bone + "\"");
            // Leaving the key out makes a slot without an image; writing "attachment": null is an
            // error, because the value must be an object.
            if (auto at = v.find("attachment"); at != v.end()) {
                slot.attachment = readAttachment(r, *at, Reader::join(path, "attachment"));
                slot.hasAttachment = true;
            }
            data->slots_.push_back(std::move(slot));
        }
    }

    if (auto anims = root.find("animations"); anims != root.end()) {
        r.expectObject(*anims, "animations");
        // nlohmann's object iterates in key order, so animations_ comes out sorted by name.
        for (auto it = anims->begin(); it != anims->end(); ++it) {
            data->animations_.push_back(readAnimation(r, it.key(), it.value(),
                                                      Reader::join("animations", it.key()), *data));
        }
    }
    return data;
}

// Names are unique after parsing, so the first match is the only one. The index is also what
// BoneData::parent and SlotData::bone store.
int SkeletonData::findBone(std::string_view name) const {
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        if (bones_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int SkeletonData::findSlot(std::string_view name) const {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Relies on animations_ being sorted by name. lower_bound gives the first name not less than the
// one sought, hence the equality check: with "idle" and "wave" loaded, "run" lands on "wave" and
// yields nullptr.
const Animation* SkeletonData::findAnimation(std::string_view name) const {
    auto it = std::lower_bound(
        animations_.begin(), animations_.end(), name,
        [](const std::unique_ptr<Animation>& a, std::string_view n) { return a->name() < n; });
    return it != animations_.end() && (*it)->name() == name ? it->get() : nullptr;
}

std::string SkeletonData::imagePath(const SlotData& slot) const {
    if (!slot.hasAttachment) return {};
    if (folder_.empty()) return slot.attachment.image;
    // Normalizing is purely textual and does not touch the disk: folder "art/hero" with image
    // "../parts/arm.png" gives "art/parts/arm.png". Different spellings of one location thus come
    // out as the same path.
    return (std::filesystem::path(folder_) / slot.attachment.image).lexically_normal().string();
}
