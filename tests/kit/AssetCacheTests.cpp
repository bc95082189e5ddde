// The art and sound cache as screens use it: recorded while built, loaded when acquired, dropped
// when released, the art in the density of the window.
#include "support/GameTest.h"

#include "kit/AssetCache.h"
#include "kit/Assets.h"
#include "kit/SceneKit.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace {

// The key under which the fixture's screen is recorded, acquired and released. The tile tests use
// the next number, so that their manifest stays apart from this one.
constexpr int kScreen = 9;
const std::string kButton = "art/ui/exit-button";
const std::string kBackground = "art/opening/background";
const std::string kMissing = "art/ui/no-such-art";
const std::string kClip = "audio/tap";
const std::string kMissingClip = "audio/no-such-sound";

// Builds a small screen while recording, but does not acquire it, so each test starts with a
// filled manifest and nothing loaded and chooses itself when to load. The cache is a shared object
// that outlives the fixture; it is therefore reset both before and after each test.
class AssetCacheTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Object* camera = Object::create("Main Camera");
        camera->setTag("MainCamera");
        camera->transform().setPosition({0, 0, -10});
        // The size is half the height of the view: 5 gives 10 units from top to bottom, and about
        // 17.8 across in a 1280 x 720 window.
        camera->addComponent<Camera>()->setOrthographicSize(5.f);
        cache.reset();
        // A window 1280 pixels wide showing 18 units needs about 71 pixels per unit; the cache
        // picks the density from that.
        cache.setDensity(kit::AssetCache::pickDensity(1280, 18.f));
        // With no budget, art is dropped as soon as no screen holds it, which lets the tests check
        // for unloading right after release.
        cache.setBudget(0);
        // Set before the recording starts, because the lines about missing paths are written while
        // the screen is being built.
        Log::setSink([this](LogLevel, const std::string& line) { log.push_back(line); });
        // The recording lasts as long as this variable, that is to the end of SetUp. What is asked
        // for in that time goes into the manifest instead of being loaded.
        auto recording = cache.record(kScreen);
        screen = Object::create("Screen");
        button = kit::spriteObject("Button", screen, kButton, {0, 0, 0});
        // The art is not loaded yet at this point, so the collider has to get its size without the
        // pixels.
        kit::fitBoxCollider(*button);
        kit::spriteObject("Background", screen, kBackground, {0, 0, 0});
        kit::spriteObject("Missing", screen, kMissing, {0, 0, 0});
        // The same missing path is asked for twice, for art here and for sound below, to show that
        // it is logged only once.
        kit::spriteObject("MissingAgain", screen, kMissing, {0, 0, 0});
        kit::audioSource(*Object::create("Sound", screen), kClip);
        kit::audioSource(*Object::create("MissingSound", screen), kMissingClip);
        kit::audioSource(*Object::create("MissingSoundAgain", screen), kMissingClip);
    }
    void TearDown() override {
        // The sink captures this fixture, so it must be gone before the fixture is; a later log
        // line would otherwise write into a destroyed list.
        Log::setSink({});
        cache.reset();
        GameTest::TearDown();
    }
    // The captured picture is thrown away. Callers want only the effects of drawing, such as tiles
    // being filled and pixels being dropped after upload.
    void drawFrame() {
        RenderSystem::find()->requestCapture(Rect(0, 0, 1, 1));
        step();
    }
    // Needs an object whose sprite exists, as nothing is checked for null; the objects with
    // missing art are not to be passed in.
    static std::shared_ptr<Texture> textureOf(Object& o) {
        return o.getComponent<SpriteRenderer>()->sprite()->texture();
    }
    /// The art as the build rasterised it at 100 pixels per unit.
    static std::shared_ptr<Texture> plain(const std::string& path) {
        // Loads straight from the file and past the cache, so the result is a reference that
        // neither the chosen density nor the cache's entries can influence.
        return Texture::load(kit::file(path));
    }

    kit::AssetCache& cache = kit::AssetCache::current();
    std::vector<std::string> log;
    Object* screen = nullptr;
    Object* button = nullptr;
};

}  // namespace

// Each window is taken to show 18 units. Widths of 640 and 1024 need 35.6 and 56.9 pixels per unit
// and share the lowest density; 2400 and 2560 need 133.3 and 142.2 and share a higher one.
TEST(AssetCacheDensity, IsTheLowestNearlyAtOrAboveTheWindowsPixelsPerUnit) {
    const auto& d = kit::AssetCache::kDensities;
    const struct {
        int windowWidth;
        int density;
    } cases[] = {{640, d.front()}, {1024, d[0]}, {1280, d[1]},    {1920, d[2]},
                 {2400, d[3]},     {2560, d[3]}, {3840, d.back()}};
    for (const auto& c : cases) {
        const int got = kit::AssetCache::pickDensity(c.windowWidth, 18.f);
        EXPECT_EQ(got, c.density) << c.windowWidth;
        // The highest density is left out because a very wide window may need more than the list
        // offers, and then falling short is accepted.
        if (got != d.back()) {
            // No more than a tenth short of the window's, and no more than a fifth more pixels.
            EXPECT_GE(float(got), 0.9f * c.windowWidth / 18.f) << c.windowWidth;
        }
    }
}

TEST_F(AssetCacheTest, RecordsTheScreensArtAndSoundsWithoutLoadingThemAndLogsAMissingPathOnce) {
    const std::vector<std::string> assets{kButton, kBackground, kClip};
    // The comparison covers the order too: paths stand in the order they were asked for, and the
    // missing ones are not listed.
    EXPECT_EQ(cache.manifest(kScreen), assets);
    for (const auto& path : assets) EXPECT_FALSE(cache.isLoaded(path)) << path;
    for (const auto& missing : {kMissing, kMissingClip}) {
        int missingLines = 0;
        // Adds one for each line that mentions the path, since the comparison counts as 0 or 1.
        for (const auto& line : log) missingLines += line.find(missing) != std::string::npos;
        EXPECT_EQ(missingLines, 1) << missing;
    }

    cache.acquire(kScreen);
    for (const auto& path : assets) EXPECT_TRUE(cache.isLoaded(path)) << path;
    drawFrame();  // the screen with its missing sprite and sound still draws
    cache.release(kScreen);
    // The sprites of the screen still exist here, so being referred to by an object does not keep
    // art loaded; only the acquire does.
    for (const auto& path : assets) EXPECT_FALSE(cache.isLoaded(path)) << path;
    EXPECT_EQ(cache.loadedBytes(), 0u);
}

TEST_F(AssetCacheTest, AScreensSoundPlaysOnceAcquiredAndReleasingItWhilePlayingIsSafe) {
    auto* sound = screen->findChild("Sound")->getComponent<AudioSource>();
    cache.acquire(kScreen);
    // Stops here if the clip is not loaded, as the playing checks below would then prove nothing.
    ASSERT_TRUE(sound->clip()->isLoaded());
    sound->play();
    cache.release(kScreen);
    EXPECT_TRUE(sound->isPlaying());  // it ends in its own time
    // The bound of 60 frames turns a sound that never ends into a failed check rather than an
    // endless loop.
    for (int i = 0; i < 60 && sound->isPlaying(); ++i) step();
    EXPECT_FALSE(sound->isPlaying());
    for (const auto& line : log) EXPECT_EQ(line.find("plays silently"), std::string::npos) << line;
}

TEST_F(AssetCacheTest, WhatIsAskedForOutsideARecordingLoadsAtOnceAndStays) {
    // Neither path is in the manifest of the fixture's screen, and the recording ended with SetUp,
    // so these requests belong to no screen.
    const std::string art = "art/ui/banner-frame", clip = "audio/whoosh";
    ASSERT_NE(kit::sprite(art), nullptr);
    ASSERT_NE(kit::clip(clip), nullptr);
    for (const auto& path : {art, clip}) EXPECT_TRUE(cache.isLoaded(path)) << path;
    cache.acquire(kScreen);
    // Even with a budget of zero, releasing the screen must not take along what was loaded outside
    // it.
    cache.release(kScreen);
    for (const auto& path : {art, clip}) EXPECT_TRUE(cache.isLoaded(path)) << path;
}

TEST_F(AssetCacheTest, ArtNoScreenHoldsStaysWhileTheBudgetAllows) {
    cache.acquire(kScreen);
    const std::size_t held = cache.loadedBytes();
    // Exactly as much as is loaded now, so everything still fits after the release and nothing has
    // to go.
    cache.setBudget(held);
    cache.release(kScreen);
    EXPECT_TRUE(cache.isLoaded(kButton));
    EXPECT_TRUE(cache.isLoaded(kBackground));
    // One byte too few forces at least one entry out, and it happens in this call, without waiting
    // for another release or frame.
    cache.setBudget(held - 1);  // the older entry goes first; one is enough here
    EXPECT_LT(cache.loadedBytes(), held);
    cache.setBudget(0);
    EXPECT_EQ(cache.loadedBytes(), 0u);
}

TEST_F(AssetCacheTest, DrawnArtDropsItsPixelsAndTheFittedColliderKeepsTheArtsSize) {
    cache.acquire(kScreen);
    const auto texture = textureOf(*button);
    // The pixels must still be there before the first draw, which needs them for the upload.
    // Afterwards the texture counts as loaded without them.
    EXPECT_TRUE(texture->hasPixels());
    drawFrame();
    EXPECT_FALSE(texture->hasPixels());
    EXPECT_TRUE(texture->isLoaded());

    const auto artwork = plain(kButton);
    ASSERT_NE(artwork, nullptr);
    // At 100 pixels per unit, art 250 pixels wide is 2.5 units wide. Comparing in units keeps the
    // check independent of the density the cache uses.
    const Vec2 worldSize = Vec2(artwork->size()) / 100.f;
    const auto* box = button->getComponent<BoxCollider2D>();
    EXPECT_NEAR(box->size().x, worldSize.x, 1e-3f);
    EXPECT_NEAR(box->size().y, worldSize.y, 1e-3f);
}

TEST_F(AssetCacheTest, OpaqueArtIsDrawnWithoutBlending) {
    cache.acquire(kScreen);
    drawFrame();
    auto& target = RenderSystem::find()->target();
    // The local button hides the fixture's member of that name, which is why the object is reached
    // through this-> below.
    SDL_BlendMode background{}, button{};
    SDL_GetTextureBlendMode(textureOf(*screen->findChild("Background"))->gpuTexture(target),
                            &background);
    SDL_GetTextureBlendMode(textureOf(*this->button)->gpuTexture(target), &button);
    // The background is opaque and can be copied as it is, while the button needs blending for its
    // transparent parts.
    EXPECT_EQ(background, SDL_BLENDMODE_NONE);
    EXPECT_EQ(button, SDL_BLENDMODE_BLEND);
}

TEST_F(AssetCacheTest, TilesLoadWhenFirstDrawnAndLieWhereTheWholePictureWould) {
    constexpr int kTiled = kScreen + 1;
    Object* tiled = nullptr;
    Vec2 size{0.f};
    {
        auto recording = cache.record(kTiled);
        tiled = kit::tiles("Landscape", nullptr, "art/telescope/landscape", {0, 0, 0},
                           SortingLayers::Default, 0, &size);
    }
    // The tiles meet edge to edge and make up the picture: 37 x 18.5 units about its centre.
    EXPECT_NEAR(size.x, 37.f, 1e-3f);
    EXPECT_NEAR(size.y, 18.5f, 1e-3f);
    const auto tiles = tiled->getComponentsInChildren<SpriteRenderer>();
    ASSERT_GT(tiles.size(), 4u);
    float area = 0;
    // Starts with the corners swapped and far out, so that the first tile replaces both of them.
    Vec3 lo(1e9f), hi(-1e9f);
    for (const SpriteRenderer* t : tiles) {
        const Bounds b = t->bounds();
        area += b.size().x * b.size().y;
        lo = glm::min(lo, b.min());
        hi = glm::max(hi, b.max());
    }
    // An overlap would raise the sum of the areas and a gap would lower it. Together with the
    // outer edges, half of 37 and half of 18.5 from the centre, this pins down the layout.
    EXPECT_NEAR(area, 37.f * 18.5f, 0.5f);  // the last row ends mid-pixel at some densities
    EXPECT_NEAR(lo.x, -18.5f, 1e-2f);
    EXPECT_NEAR(hi.y, 9.25f, 1e-2f);

    // Acquired, nothing is filled yet; a frame fills only the tiles it shows (the camera's 10
    // units high view in the middle), the rest stay unloaded until the view comes near them.
    cache.acquire(kTiled);
    const auto manifest = cache.manifest(kTiled);
    // One path for each tile, so each can be loaded and dropped separately.
    EXPECT_EQ(manifest.size(), tiles.size());
    for (const auto& path : manifest) EXPECT_FALSE(cache.isLoaded(path)) << path;
    drawFrame();
    std::size_t loaded = 0;
    for (const SpriteRenderer* t : tiles) {
        const Bounds b = t->bounds();
        // A tile is in view when its centre is nearer to the middle than half its own size plus
        // half the view's. The view's half height is 5 and its half width 8.9, rounded up to 9: a
        // tile with a half width of 2 counts as shown at x = 10 but not at x = 11.5.
        const bool shown =
            std::abs(b.center.x) < b.extents.x + 9.f && std::abs(b.center.y) < b.extents.y + 5.f;
        // Pieces with nothing in them count as loaded without a texture.
        const bool isLoaded = cache.isLoaded("art/telescope/landscape/" + t->object().name());
        loaded += isLoaded;
        EXPECT_EQ(isLoaded, shown) << t->object().name();
    }
    EXPECT_GT(loaded, 0u);
    cache.release(kTiled);
    // The fixture's own screen was never acquired, so the tiles account for all the loaded bytes
    // and none may remain.
    EXPECT_EQ(cache.loadedBytes(), 0u);
    drawFrame();  // a released tile that is drawn again stays empty, no decode starts
    for (const SpriteRenderer* t : tiles) EXPECT_FALSE(t->sprite()->texture()->isLoaded());
}

TEST_F(AssetCacheTest, EachDensityKeepsTheArtsWorldSize) {
    const auto artwork = plain(kBackground);
    ASSERT_NE(artwork, nullptr);
    for (int density : kit::AssetCache::kDensities) {
        // Entries made at the previous density have to go first, or the sprite asked for next
        // could still be the old one.
        cache.reset();
        cache.setDensity(density);
        auto sprite = kit::sprite(kBackground);
        ASSERT_NE(sprite, nullptr) << density;
        EXPECT_NEAR(sprite->size().x, artwork->width() / 100.f, 1e-3f) << density;
        EXPECT_NEAR(sprite->size().y, artwork->height() / 100.f, 1e-3f) << density;
        // Pixels per world unit must match the density. The tolerance of one leaves room for
        // widths rounded to whole pixels.
        EXPECT_NEAR(sprite->texture()->width() / sprite->size().x, float(density), 1.f) << density;
    }
}

TEST_F(AssetCacheTest, TilesOnTheFirstViewAreDecodedAtTheSizeItShowsThemAndDrawTheSame) {
    // The view zoomed in to 13 units across the test's 1280 x 720 window.
    constexpr float kAcross = 13.f;
    // Turns the width of the view into half its height: 13 x 720 / 1280 / 2 is about 3.66 units.
    camera().setOrthographicSize(kAcross * 720.f / 1280.f * 0.5f);
    const kit::FirstView first{{0.f, 0.f}, kAcross};
    std::vector<Texture*> seen;  // the on-view tiles' textures, from one build and the other
    std::vector<std::shared_ptr<Texture>> shots;
    // Builds the landscape twice, first without a view as the reference and then with it. The cast
    // gives both list entries the same type, as a bare nullptr would not.
    for (const kit::FirstView* view : {static_cast<const kit::FirstView*>(nullptr), &first}) {
        cache.reset();
        cache.setDensity(kit::AssetCache::pickDensity(1280, 18.f));
        constexpr int kTiled = kScreen + 1;
        Object* tiled = nullptr;
        {
            auto recording = cache.record(kTiled);
            tiled = kit::tiles("Landscape", nullptr, "art/telescope/landscape", {0, 0, 0},
                               SortingLayers::Default, 0, nullptr, view);
        }
        // Hides the fixture's own art, which also lies at the origin and would otherwise be part
        // of both pictures.
        screen->setActive(false);
        cache.acquire(kTiled);
        for (const SpriteRenderer* t : tiled->getComponentsInChildren<SpriteRenderer>()) {
            const Bounds b = t->bounds();
            // Every piece keeps its place and size in the world whatever its pixels.
            EXPECT_NEAR(b.size().x, t->sprite()->texture()->width() / t->sprite()->pixelsPerUnit(),
                        1e-3f);
            const bool onView =
                std::abs(b.center.x) < b.extents.x + kAcross * 0.5f &&
                std::abs(b.center.y) < b.extents.y + kAcross * 720.f / 1280.f * 0.5f;
            const auto& texture = t->sprite()->texture();
            if (view && onView) {
                // 1280 pixels for 13 units is about 98.5 per unit, the exact scale at which these
                // tiles are drawn. Tiles out of view, and all tiles of the first build, keep the
                // density of the cache.
                EXPECT_NEAR(float(texture->width()) / b.size().x, 1280.f / kAcross, 1.f)
                    << t->object().name();
            } else {
                EXPECT_NEAR(float(texture->width()) / b.size().x, float(cache.density()), 1.f)
                    << t->object().name();
            }
            // Stays empty in the first round, so the upload check below applies to the second
            // round only.
            if (view && onView) seen.push_back(texture.get());
        }
        auto shot = RenderSystem::find()->requestCapture(Rect(0, 0, 1280, 720));
        step();
        shots.push_back(shot->texture);
        // Decoded at the size drawn: the first draw only uploads it.
        for (Texture* t : seen) {
            int w = 0, h = 0;
            SDL_QueryTexture(t->gpuTexture(RenderSystem::find()->target()), nullptr, nullptr, &w,
                             &h);
            // Equal sizes show that the upload did not rescale the picture.
            EXPECT_EQ(Vec2i(w, h), t->size());
        }
        cache.release(kTiled);
        // The first landscape must be gone before the second is built, or both would appear in the
        // second picture.
        Object::destroy(tiled);
        step();
    }
    // The tiles are still referred to by plain pointers, but their objects are gone, so only the
    // count is used here. It makes sure that the view really contained some tiles.
    EXPECT_FALSE(seen.empty());
    // Compares the pictures pixel by pixel, so decoding at the smaller or larger size may not
    // change what is seen at all.
    EXPECT_EQ(shots[0]->getPixels(), shots[1]->getPixels());
}

TEST_F(AssetCacheTest, APrefetchNoOneTakesIsLetGoAndAnAcquireStartsAfresh) {
    cache.prefetch(kScreen);
    // Checked before any frame has run, so the decoding has been started but its result has not
    // been taken in yet.
    EXPECT_TRUE(cache.isDecoding(kBackground));
    cache.cancelPrefetch(kScreen);
    EXPECT_FALSE(cache.isDecoding(kBackground));
    // A few frames in which a result of the cancelled decoding could still arrive and wrongly fill
    // the entry.
    step(3);
    EXPECT_FALSE(cache.isLoaded(kBackground));  // what was decoded never fills it
    EXPECT_EQ(cache.loadedBytes(), 0u);
    // The acquire must load the art itself; waiting for the cancelled prefetch would leave it
    // empty.
    cache.acquire(kScreen);
    EXPECT_TRUE(cache.isLoaded(kBackground));
    EXPECT_TRUE(cache.isLoaded(kButton));
    cache.release(kScreen);
}
