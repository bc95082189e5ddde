// The opening's background, drawn from tiles: it looks as the whole picture did, and of its tiles
// only those the window shows are decoded with the screen; a new window shape brings the others
// in as they are first drawn.
#include "content/PlaySceneTest.h"

#include "kit/AssetCache.h"
#include "kit/SceneKit.h"
#include "platform/render/Camera.h"
#include "platform/render/Color32.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::string kBackground = "art/opening/background";
class OpeningBackgroundTest : public PlaySceneTest {
protected:
    /// Frames are drawn only when something reads them.
    void drawFrame() {
        RenderSystem::find()->requestCapture(Rect(0, 0, 1, 1));
        step();
    }
    /// What the main camera shows, in world units.
    static Bounds view() {
        const Camera* cam = Camera::main();
        return Bounds::fromMinMax(cam->viewportToWorld({0, 0, 0}), cam->viewportToWorld({1, 1, 0}));
    }
    static bool overlaps(const Bounds& a, const Bounds& b) {
        constexpr float eps = 1e-3f;
        return a.min().x < b.max().x - eps && a.max().x > b.min().x + eps &&
               a.min().y < b.max().y - eps && a.max().y > b.min().y + eps;
    }
    std::vector<SpriteRenderer*> tiles() {
        return find("Opening/Background/Tiles").getComponentsInChildren<SpriteRenderer>();
    }
    static std::string pathOf(const SpriteRenderer* tile) {
        return kBackground + "/" + tile->object().name();
    }
    std::vector<Color32> capture(Vec2i size) {
        auto shot = RenderSystem::find()->requestCapture(Rect(0, 0, float(size.x), float(size.y)));
        step();
        return shot->texture ? shot->texture->getPixels() : std::vector<Color32>{};
    }
};

// The share of `a`'s pixels with no pixel of `b` at most a pixel away within 24 in every channel,
// as scripts/compare-pictures counts them: an edge half a pixel over is the same picture.
double differing(const std::vector<Color32>& a, const std::vector<Color32>& b, Vec2i size) {
    const auto close = [](Color32 p, Color32 q) {
        return std::abs(p.r - q.r) <= 24 && std::abs(p.g - q.g) <= 24 && std::abs(p.b - q.b) <= 24;
    };
    std::size_t differ = 0;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const int u = x + dx, v = y + dy;
                    found = u >= 0 && v >= 0 && u < size.x && v < size.y &&
                            close(a[std::size_t(y) * size.x + x], b[std::size_t(v) * size.x + u]);
                }
            differ += !found;
        }
    return double(differ) / double(a.size());
}

}  // namespace

class OpeningPictureTest : public OpeningBackgroundTest,
                           public ::testing::WithParamInterface<Vec2i> {};

TEST_P(OpeningPictureTest, LooksAsTheWholePictureDid) {
    const Vec2i size = GetParam();
    load(size);
    drawFrame();
    ASSERT_TRUE(isOpen(Screen::Opening));
    const auto tiled = capture(size);
    // The same screen over the whole picture, as it was drawn before.
    find("Opening/Background").setActive(false);
    kit::background(&find("Opening"), kBackground);
    drawFrame();
    const auto whole = capture(size);
    ASSERT_EQ(tiled.size(), std::size_t(size.x) * size.y);
    ASSERT_EQ(whole.size(), tiled.size());
    EXPECT_LT(differing(tiled, whole, size), 0.01);
    EXPECT_LT(differing(whole, tiled, size), 0.01);
}

INSTANTIATE_TEST_SUITE_P(Shapes, OpeningPictureTest,
                         ::testing::Values(Vec2i(1280, 720), Vec2i(2400, 1080), Vec2i(1024, 768),
                                           // shown smaller than its pixels: no seams
                                           Vec2i(800, 800)),
                         [](const auto& info) {
                             return std::to_string(info.param.x) + "x" +
                                    std::to_string(info.param.y);
                         });

TEST_F(OpeningBackgroundTest, OnlyTheTilesTheWindowShowsAreDecodedAndANewShapeBringsTheRest) {
    const kit::AssetCache& cache = kit::AssetCache::current();
    load({2400, 1080});
    drawFrame();
    ASSERT_TRUE(isOpen(Screen::Opening));
    int shown = 0, left = 0;
    for (const SpriteRenderer* t : tiles()) {
        const bool onView = overlaps(t->bounds(), view());
        EXPECT_EQ(cache.isLoaded(pathOf(t)), onView) << t->object().name();
        EXPECT_FALSE(cache.isDecoding(pathOf(t))) << t->object().name();
        EXPECT_EQ(cache.loadsWhenDrawn(pathOf(t)), !onView) << t->object().name();
        shown += onView;
        left += !onView;
    }
    EXPECT_GT(shown, 0);
    EXPECT_GT(left, 0);  // at 20:9 the view leaves rows above and below

    // A taller window would show more of it: a view over the tiles above draws them at once.
    Camera::main()->transform().translate({0.f, 3.f, 0.f});
    drawFrame();
    int more = 0;
    for (const SpriteRenderer* t : tiles()) {
        if (!overlaps(t->bounds(), view())) continue;
        EXPECT_TRUE(cache.isLoaded(pathOf(t))) << t->object().name();
        ++more;
    }
    EXPECT_GT(more, 0);
}
