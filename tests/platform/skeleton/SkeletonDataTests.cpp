/*
 * Checks how skeleton JSON becomes SkeletonData and which errors malformed input raises. Good
 * files go through loadFile and are inspected for bones, slots and animations, including values
 * the file leaves out. Bad text goes through parse together with a file name, and the
 * SkeletonDataError must start with that name and point to the offending key. The last test loads
 * the demo skeleton and confirms that the images of its slots exist on disk.
 */
#include "platform/skeleton/Animation.h"
#include "platform/skeleton/SkeletonData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {
const std::string kSample = std::string(BC_TEST_DATA) + "/skeleton/sample.json";

TEST(SkeletonData, LoadsTheSampleFile) {
    auto data = SkeletonData::loadFile(kSample);
    ASSERT_EQ(data->bones().size(), 3u);
    // Parents are indices into bones(), with -1 for a root. A parent has to come earlier in the
    // list than its child, as the error cases below show, so one forward pass meets parents first.
    EXPECT_EQ(data->bones()[0].parent, -1);
    EXPECT_EQ(data->bones()[2].parent, 1);
    EXPECT_FLOAT_EQ(data->bones()[2].rotation, 10);
    EXPECT_FLOAT_EQ(data->bones()[2].scaleX, 1);  // default

    ASSERT_EQ(data->slots().size(), 2u);  // draw order = file order
    EXPECT_EQ(data->slots()[0].name, "body");
    EXPECT_EQ(data->slots()[1].name, "arm");
    EXPECT_FLOAT_EQ(data->slots()[0].attachment.pivotY, 0);
    EXPECT_FLOAT_EQ(data->slots()[0].attachment.pivotX, 0.5f);
    // The path that comes back lies under the folder of the loaded JSON file, so it does not
    // depend on the working directory.
    EXPECT_EQ(data->imagePath(data->slots()[1]),
              std::string(BC_TEST_DATA) + "/skeleton/parts/arm.png");

    ASSERT_NE(data->findAnimation("wave"), nullptr);
    EXPECT_FLOAT_EQ(data->findAnimation("wave")->duration(), 1.f);  // last keyframe
    EXPECT_FLOAT_EQ(data->findAnimation("hop")->duration(), 0.8f);  // given
    EXPECT_EQ(data->findAnimation("nope"), nullptr);
    // Index 1 depends on the order of the timelines, so the property is checked along with the
    // key.
    const auto& scale = data->findAnimation("hop")->timelines()[1];
    EXPECT_EQ(scale.property, Animation::Property::Scale);
    EXPECT_FLOAT_EQ(scale.keys[0].x, 1);  // scale keys default to 1, not 0
}

struct BadFile {
    const char* json;
    const char* expected;  // part of the message after the file name
};

class SkeletonDataErrors : public ::testing::TestWithParam<BadFile> {};

// FAIL is reached only when parse returns normally. An exception of another type is not caught
// here and fails the test through GoogleTest.
TEST_P(SkeletonDataErrors, NameTheFileAndTheKey) {
    try {
        SkeletonData::parse(GetParam().json, "chars/princess.json");
        FAIL() << "no error for " << GetParam().json;
    } catch (const SkeletonDataError& e) {
        std::string msg = e.what();
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // starts-with check.
        EXPECT_EQ(msg.rfind("chars/princess.json: ", 0), 0u) << msg;
        EXPECT_NE(msg.find(GetParam().expected), std::string::npos) << msg;
    }
}

// The expected strings fix the path notation: dots between keys and zero-based indices in
// brackets, so the second of two equal names is blamed as bones[1]. A parent declared later in the
// file is refused like an unknown one. Key times 1 and then 0.5 blame rotate[1], the key that goes
// backwards. The number range is narrower than a double's, since -1e300 is refused too. Column 31
// is the one-based position of the first digit of 1e400. Control characters in a key must come
// back as printable escapes.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkeletonDataErrors,
    ::testing::Values(
        BadFile{R"({"bones": [)", "invalid JSON"}, BadFile{R"({})", "bones: missing"},
        BadFile{R"({"bones": [{"name": "a", "x": 1e999}]})", "bones[0].x: number out of range"},
        BadFile{R"({"bones": [{"name": "a", "rotaton": 3}]})", "bones[0].rotaton: unknown key"},
        BadFile{R"({"bones": [{"name": "a"}, {"name": "a"}]})", "bones[1].name: duplicate"},
        BadFile{R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})",
                "bones[0].parent: \"b\" is not an earlier bone"},
        BadFile{R"({"bones": [{"name": "a", "x": "1"}]})", "bones[0].x: expected a number"},
        BadFile{R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "z"}]})",
                "slots[0].bone: no bone \"z\""},
        BadFile{R"({"bones": [{"name": "a"}],
                    "slots": [{"name": "s", "bone": "a", "attachment": {"image": "i.png"}}]})",
                "slots[0].attachment.width: missing"},
        BadFile{R"({"bones": [{"name": "a"}], "animations": {"w": {"bones": {"b": {}}}}})",
                "animations.w.bones.b: no such bone"},
        BadFile{R"({"bones": [{"name": "a"}],
                    "animations": {"w": {"bones": {"a": {"twist": []}}}}})",
                "animations.w.bones.a.twist: unknown key"},
        BadFile{R"({"bones": [{"name": "a"}], "animations": {"w": {"bones": {"a": {"rotate":
                    [{"time": 1, "value": 0}, {"time": 0.5, "value": 1}]}}}}})",
                "animations.w.bones.a.rotate[1].time: keyframes must be in time order"},
        BadFile{R"({"bones": [{"name": "a"}], "animations": {"w": {"bones": {"a": {"rotate":
                    [{"time": 0, "curve": "bezier"}]}}}}})",
                "animations.w.bones.a.rotate[0].curve: expected \"linear\" or \"stepped\""},
        BadFile{R"({"bones": [{"name": "a"}], "animations": {"w": {"duration": -1}}})",
                "animations.w.duration: must be >= 0"},
        BadFile{R"({"bones": [{"name": "a", "x": 1e400}]})",
                "bones[0].x: number out of range at line 1, column 31"},
        BadFile{R"({"bones": [{"name": "a", "y": -1e300}]})", "bones[0].y: number out of range"},
        BadFile{"{\"bones\": [{\"name\": \"a\", \"ro\\ntat\\u001bon\": 3}]}",
                "bones[0].ro\\ntat\\x1bon: unknown key"}));

TEST(SkeletonData, EchoedNamesAreEscapedAndCut) {
    // 1 << 20 makes a name of 1,048,576 letters. The duplicate error may echo only a short piece
    // of it, yet must still carry the path to the key.
    const std::string name(1 << 20, 'n');
    try {
        SkeletonData::parse(
            R"({"bones": [{"name": ")" + name + R"("}, {"name": ")" + name + R"("}]})",
            "chars/princess.json");
        FAIL() << "no error";
    } catch (const SkeletonDataError& e) {
        EXPECT_LT(std::string(e.what()).size(), 200u);
        EXPECT_NE(std::string(e.what()).find("bones[1].name: duplicate"), std::string::npos);
    }
}

TEST(SkeletonData, MissingFileNamesIt) {
    // EXPECT_THROW discards the exception it catches, so the inner handler checks the message
    // first and then rethrows. Without the rethrow the outer check would see no exception and
    // fail.
    EXPECT_THROW(
        {
            try {
                SkeletonData::loadFile("/no/such/skeleton.json");
            } catch (const SkeletonDataError& e) {
                EXPECT_NE(std::string(e.what()).find("/no/such/skeleton.json"), std::string::npos);
                throw;
            }
        },
        SkeletonDataError);
}
}  // namespace

namespace {
// Ties the demo's JSON to the image files: renaming or dropping an image that a slot uses fails
// here, with the path printed.
TEST(SkeletonData, DemoSkeletonLoadsAndItsImagesAreBuilt) {
    auto data = SkeletonData::loadFile(std::string(BC_TEST_ASSETS) + "/skeletons/demo/demo.json");
    EXPECT_NE(data->findAnimation("idle"), nullptr);
    EXPECT_NE(data->findAnimation("wave"), nullptr);
    for (const SlotData& slot : data->slots()) {
        EXPECT_TRUE(std::filesystem::exists(data->imagePath(slot))) << data->imagePath(slot);
    }
}
}  // namespace
