#include "platform/render/RenderTest.h"

#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonAnimation.h"

#include "platform/core/Log.h"

#include <fstream>
#include <string>
#include <vector>

namespace {
// draw.json: a red square on the root, a white one over its right half, a green one on an arm
// bone turned a quarter (so it sits one unit above the root). 10 pixels per unit here, world
// (0, 0) at pixel (32, 24).
const std::string kDraw = std::string(BC_TEST_DATA) + "/skeleton/draw.json";

using SkeletonDrawTest = RenderTest;

void expectColor(const Texture& shot, int x, int y, Color32 want) {
    const Color32 got = shot.getPixel(x, y);
    EXPECT_EQ(got.r, want.r) << "at " << x << "," << y;
    EXPECT_EQ(got.g, want.g) << "at " << x << "," << y;
    EXPECT_EQ(got.b, want.b) << "at " << x << "," << y;
}

TEST_F(SkeletonDrawTest, AttachmentsFollowTheirBonesInSlotOrder) {
    Object* o = Object::create("skeleton");
    auto* skeleton = o->addComponent<SkeletonAnimation>(kDraw);
    auto shot = frame();
    expectColor(*shot, 29, 24, kRed);
    expectColor(*shot, 35, 24, kWhite);  // the later slot is drawn over the earlier one
    expectColor(*shot, 32, 34, kGreen);  // placed through the turned arm bone
    expectColor(*shot, 45, 24, kBlue);

    o->transform().setPosition({-1, -1, 0});
    shot = frame();
    expectColor(*shot, 19, 14, kRed);
    expectColor(*shot, 22, 24, kGreen);
    expectColor(*shot, 32, 34, kBlue);

    skeleton->setColor(Color(1, 1, 1, 0));
    shot = frame();
    expectColor(*shot, 19, 14, kBlue);
}

TEST_F(SkeletonDrawTest, UnreadableFileIsOneErrorAtLoadAndDrawsNothing) {
    std::ifstream in(kDraw, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    const auto at = text.find("\"rotation\": 90");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 15, "\"rotation\": 1e400");
    const std::string bad = ::testing::TempDir() + "draw-out-of-range.json";
    std::ofstream(bad, std::ios::binary) << text;

    std::vector<std::string> errors;
    Log::setSink([&](LogLevel level, const std::string& line) {
        if (level >= LogLevel::Error) errors.push_back(line);
    });
    Object::create("skeleton")->addComponent<SkeletonAnimation>(bad);
    std::shared_ptr<Texture> shot;
    for (int i = 0; i < 10; ++i) shot = frame();
    Log::setSink({});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bones[1].rotation: number out of range"), std::string::npos)
        << errors[0];
    for (Vec2i p : {Vec2i{29, 24}, Vec2i{35, 24}, Vec2i{32, 34}})
        expectColor(*shot, p.x, p.y, kBlue);
}

TEST_F(SkeletonDrawTest, BoundsCoverThePosedAttachments) {
    Object* o = Object::create("skeleton");
    o->transform().setPosition({2, 0, 0});
    o->transform().setLocalScale({2, 2, 1});
    auto* skeleton = o->addComponent<SkeletonAnimation>(kDraw);
    Bounds b = skeleton->bounds();
    EXPECT_NEAR(b.min().x, 2 - 1, 1e-4f);  // red: -0.5 .. 0.5, scaled by 2
    EXPECT_NEAR(b.max().x, 2 + 2, 1e-4f);  // white: up to 1
    EXPECT_NEAR(b.min().y, -1, 1e-4f);
    EXPECT_NEAR(b.max().y, 3, 1e-4f);  // green: up to 1.5
}
}  // namespace
