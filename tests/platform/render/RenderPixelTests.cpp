/*
 * Draws small scenes with the real renderer and compares single pixels of the result. A test
 * places sprites or gradients, calls frame() to get the screen as a texture, and passes it to
 * expectColor(); after a change it must call frame() again, since a shot is a picture of one
 * moment. step() only advances the engine, for tests where the drawing is asked for by other means
 * or a destroyed object has to go. The later tests also follow a texture's pixels from loader to
 * GPU copy, and recompute gradient colours from screen positions.
 */
#include "RenderTest.h"

#include "platform/render/GradientRenderer.h"
#include "platform/render/Gui.h"
#include "platform/render/RadialGradientRenderer.h"
#include "platform/render/ScreenCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>

// World (0, 0) is screen pixel (32, 24); one unit is 10 pixels; a 10 x 10 sprite covers one unit.
using RenderPixelTest = RenderTest;

namespace {
// 20 x 10 pixels: left half red, right half green.
std::shared_ptr<Sprite> halves() {
    auto t = Texture::create(20, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) t->setPixel(x, y, x < 10 ? kRed : kGreen);
    // At 10 pixels per unit and centred on its pivot, this covers columns 22 to 41 when placed at
    // the origin: red up to 31, green from 32.
    return Sprite::create(t, Vec2(0.5f), 10.f);
}

// Compares red, green and blue within the tolerance for each channel; alpha is ignored. Rows count
// upwards from the bottom of the screen.
void expectColor(const Texture& shot, int x, int y, Color32 want, int tolerance = 0) {
    const Color32 got = shot.getPixel(x, y);
    EXPECT_NEAR(got.r, want.r, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(got.g, want.g, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(got.b, want.b, tolerance) << "at " << x << "," << y;
}

// Reads part of the screen from a sequence, after the frame's end has been reached. The 4 x 4
// rectangle matches the size of the texture it is read into.
class EndOfFrameReader : public Component {
public:
    std::shared_ptr<Texture> into = Texture::create(4, 4, Texture::Format::RGB24);
    bool read = false;
    void start() override { startSequence("read", readBack()); }
    Sequence readBack() {
        co_await endOfFrame();
        read = into->readPixels(Rect(30, 22, 4, 4), 0, 0);
    }
};
}  // namespace

TEST_F(RenderPixelTest, SpritesCoverTheBackgroundInSortingOrder) {
    addSprite(solid(kRed), {0, 0, 0}, 0);
    // Red covers columns 27 to 36. Green is shifted by half a unit, which is 5 pixels, and covers
    // 32 to 41, so both lie under column 34.
    auto* green = addSprite(solid(kGreen), {0.5f, 0, 0}, 1);
    auto shot = frame();
    expectColor(*shot, 5, 5, kBlue);     // background
    expectColor(*shot, 29, 24, kRed);    // red alone
    expectColor(*shot, 34, 24, kGreen);  // overlap: green has the higher order
    expectColor(*shot, 40, 24, kGreen);

    // Below red's order of 0, green loses the overlap but keeps column 40, where it lies alone.
    green->setSortingOrder(-1);
    shot = frame();
    expectColor(*shot, 34, 24, kRed);
    expectColor(*shot, 40, 24, kGreen);
}

TEST_F(RenderPixelTest, RotationFlipAndPivotPlaceTheImage) {
    auto* r = addSprite(halves(), {0, 0, 0});
    auto shot = frame();
    expectColor(*shot, 26, 24, kRed);
    expectColor(*shot, 38, 24, kGreen);

    // Turned, the image is 10 pixels wide and 20 high, so column 40, green before, is background
    // again.
    r->transform().setEulerAngles({0, 0, 90});  // the right half turns upwards
    shot = frame();
    expectColor(*shot, 32, 30, kGreen);
    expectColor(*shot, 32, 18, kRed);
    expectColor(*shot, 40, 24, kBlue);

    r->transform().setEulerAngles({0, 0, 0});
    r->setFlipX(true);  // mirrored about the pivot
    shot = frame();
    expectColor(*shot, 26, 24, kGreen);
    expectColor(*shot, 38, 24, kRed);

    r->setFlipX(false);
    // The image now starts at pixel (32, 24) and runs to column 51 and row 33, with the colours
    // meeting at column 42. Pixel (30, 22), covered while the pivot was central, is free.
    r->setSprite(Sprite::create(r->sprite()->texture(), Vec2(0.f), 10.f));  // pivot bottom-left
    shot = frame();
    expectColor(*shot, 34, 26, kRed);
    expectColor(*shot, 48, 32, kGreen);
    expectColor(*shot, 30, 22, kBlue);
}

TEST_F(RenderPixelTest, SkewedSpriteUnderARotatedParentStillCoversItsShape) {
    Object* parent = Object::create("Parent");
    parent->transform().setEulerAngles({0, 0, 45});
    auto* r = addSprite(solid(kRed, 10, 10), {0, 0, 0});
    r->object().setParent(parent);
    r->transform().setLocalScale({2, 1, 1});  // a rectangle turned by 45 degrees: no skew
    r->transform().setLocalEulerAngles({0, 0, 20});
    // The parent's 45 degrees on a non-uniform child: a parallelogram, drawn as geometry.
    parent->transform().setLocalScale({1, 2, 1});
    auto shot = frame();
    // Rotation and scale leave the origin where it is, so the centre must be red however the shape
    // is skewed. Pixel (2, 2) lies about 3.7 units away, while the shape reaches little more than
    // 2.
    expectColor(*shot, 32, 24, kRed);
    expectColor(*shot, 2, 2, kBlue);
}

TEST_F(RenderPixelTest, ColourTintsAndAlphaBlends) {
    auto* r = addSprite(solid(kWhite), {0, 0, 0});
    r->setColor(Color(1, 0, 0, 0.5f));
    auto shot = frame();
    // White tinted red at half alpha over blue: 255 x 0.5 for red and the same share left of the
    // blue. The tolerance of 2 allows for rounding.
    expectColor(*shot, 32, 24, Color32(128, 0, 127), 2);
    r->setColor(Color(1, 1, 1, 0));
    shot = frame();
    expectColor(*shot, 32, 24, kBlue);
}

TEST_F(RenderPixelTest, SortingLayersComeBeforeOrderAndNearerZIsOnTop) {
    // The list gives the layers from back to front, so Foreground beats Default even with orders
    // of -100 against 100.
    render_->sortingLayers().set({"Background", "Default", "Foreground"});
    auto* red = addSprite(solid(kRed), {0, 0, 0}, 100);
    auto* green = addSprite(solid(kGreen), {0, 0, 0}, -100);
    green->setSortingLayerName("Foreground");
    expectColor(*frame(), 32, 24, kGreen);

    green->setSortingLayerName("Default");
    green->setSortingOrder(100);
    // The camera looks along positive z, so -1 is nearer to it than green's 0, and 1 is farther.
    red->transform().setPosition({0, 0, -1});  // same layer and order: the nearer one wins
    expectColor(*frame(), 32, 24, kRed);
    red->transform().setPosition({0, 0, 1});
    expectColor(*frame(), 32, 24, kGreen);
}

TEST_F(RenderPixelTest, DisabledAndInactiveRenderersAreNotDrawn) {
    auto* r = addSprite(solid(kRed), {0, 0, 0});
    // The component's switch and the object's switch are tried one at a time, as either alone must
    // hide the sprite.
    r->setEnabled(false);
    expectColor(*frame(), 32, 24, kBlue);
    r->setEnabled(true);
    r->object().setActive(false);
    expectColor(*frame(), 32, 24, kBlue);
    r->object().setActive(true);
    expectColor(*frame(), 32, 24, kRed);
}

TEST_F(RenderPixelTest, HeadlessDrawsOnlyFramesSomeoneReads) {
    addSprite(solid(kRed), {0, 0, 0});
    // Nobody asks for these three frames, so the engine runs them without drawing.
    step(3);
    EXPECT_EQ(render_->stats().framesDrawn, 0u);

    // A read at the end of the frame draws it on demand.
    auto* reader = Object::create("Reader")->addComponent<EndOfFrameReader>();
    step(2);
    ASSERT_TRUE(reader->read);
    // Two frames passed but only one was read, so only one was drawn. Texel (1, 1) is screen pixel
    // (31, 23), inside the red sprite.
    EXPECT_EQ(render_->stats().framesDrawn, 1u);
    EXPECT_EQ(reader->into->getPixel(1, 1), kRed);
}

TEST_F(RenderPixelTest, OverlayDrawsOverTheWorldLowerDepthOnTop) {
    addSprite(solid(kRed), {0, 0, 0});
    struct Overlay : Component {
        void onGUI() override {
            // The first rectangle covers columns 0 to 33, the second 0 to 15. So column 8 has
            // both, column 30 green alone, and column 36 is the last column of the sprite, left
            // uncovered.
            Gui::fillRect(Rect(0, 0, 34, 48), Color::rgba8(0, 255, 0), 0);
            Gui::fillRect(Rect(0, 0, 16, 48), Color::rgba8(255, 255, 255), -1000);
        }
    };
    Object::create("Fade")->addComponent<Overlay>();
    step();  // start() runs; onGUI from the next frame
    auto shot = frame();
    expectColor(*shot, 8, 24, kWhite);
    expectColor(*shot, 30, 24, kGreen);
    expectColor(*shot, 36, 24, kRed);
}

TEST_F(RenderPixelTest, CaptureOfARectangleIsFilledAtTheEndOfTheFrame) {
    addSprite(solid(kRed), {0, 0, 0});
    // The rectangle starts at the sprite's bottom-left pixel and is twice as wide as the sprite.
    // Column 2 of the capture is screen column 29, on the sprite; column 15 is screen column 42,
    // on the background.
    auto shot = ScreenCapture::request(Rect(27, 19, 20, 10));
    EXPECT_FALSE(shot->done);
    step();
    ASSERT_TRUE(shot->done);
    ASSERT_EQ(shot->texture->size(), Vec2i(20, 10));
    EXPECT_EQ(shot->texture->format(), Texture::Format::RGB24);
    EXPECT_EQ(shot->texture->getPixel(2, 5), kRed);
    EXPECT_EQ(shot->texture->getPixel(15, 5), kBlue);
}

TEST_F(RenderPixelTest, CopiesOfARendererDrawAndOutliveTheOriginal) {
    auto* original = addSprite(solid(kRed), {-1, 0, 0}, 3);
    original->setSortingLayerName("Default");
    // The quaternion is the identity, with w first. The copy covers columns 37 to 46 and the
    // original 17 to 26, so each can be checked without the other.
    Object* copy = Object::instantiate(original->object(), Vec3(1, 0, 0), Quat(1, 0, 0, 0));
    auto* r = copy->getComponent<SpriteRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->sortingOrder(), 3);
    auto shot = frame();
    expectColor(*shot, 22, 24, kRed);
    expectColor(*shot, 42, 24, kRed);
    Object::destroy(&original->object());
    // The copy must still draw once the original is gone, so the sprite they share can't depend on
    // the first renderer.
    shot = frame();
    expectColor(*shot, 22, 24, kBlue);
    expectColor(*shot, 42, 24, kRed);
}

TEST_F(RenderPixelTest, OpaqueArtIsCopiedWithoutBlendingYetStillFadesAndTurns) {
    auto t = Texture::create(10, 10, Texture::Format::RGB24);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) t->setPixel(x, y, kWhite);
    auto* r = addSprite(Sprite::create(t, Vec2(0.5f), 10.f), {0, 0, 0});
    auto shot = frame();
    expectColor(*shot, 32, 24, kWhite);
    SDL_BlendMode mode{};
    // The blend mode is state of the GPU copy, so it is looked up after a frame has drawn the
    // texture. RGB24 has no alpha, and a plain copy gives the same picture.
    SDL_GetTextureBlendMode(t->gpuTexture(render_->target()), &mode);
    EXPECT_EQ(mode, SDL_BLENDMODE_NONE);

    // A tint with alpha needs blending even for opaque art, so the choice can't rest on the format
    // alone.
    r->setColor(Color(1, 0, 0, 0.5f));
    shot = frame();
    expectColor(*shot, 32, 24, Color32(128, 0, 127), 2);

    // A turned copy leaves corners of its bounding box that must stay background.
    r->setColor(Color::white());
    r->transform().setEulerAngles({0, 0, 45});
    shot = frame();
    expectColor(*shot, 32, 24, kWhite);
    expectColor(*shot, 28, 20, kBlue);
}

TEST_F(RenderPixelTest, StaticTextureDropsItsPixelsOnceDrawnAndUnloadedDrawsNothing) {
    auto sprite = solid(kRed);
    const auto& t = sprite->texture();
    t->setStatic(true);
    addSprite(sprite, {0, 0, 0});
    EXPECT_TRUE(t->hasPixels());
    expectColor(*frame(), 32, 24, kRed);
    // Drawing made the GPU copy, after which a static texture gives up its pixels in main memory.
    // It still counts as loaded, because the copy can be drawn.
    EXPECT_FALSE(t->hasPixels());
    EXPECT_TRUE(t->isLoaded());
    expectColor(*frame(), 32, 24, kRed);  // drawn from the GPU copy

    t->unload();
    EXPECT_FALSE(t->isLoaded());
    // Unloading keeps the size, though neither pixels nor GPU copy are left to draw from.
    EXPECT_EQ(t->size(), Vec2i(10, 10));
    expectColor(*frame(), 32, 24, kBlue);
}

// At 40/3 x 0.5, about 6.67 pixels per unit, the 40-pixel width is 6 units, or 60 screen pixels:
// the copy is made at 60 x 30. At 40/3 the width is 3 units, or 30 screen pixels, and the copy
// stays at 40 x 20.
TEST_F(RenderPixelTest, StaticArtShownLargerIsScaledOnceToThatSize) {
    const struct {
        const char* what;
        Texture::Format format;
        float pixelsPerUnit;  // 10 screen pixels a unit
        Vec2i copy;
    } cases[] = {
        {"opaque, shown larger", Texture::Format::RGB24, 40.f / 3.f * 0.5f, {60, 30}},
        {"blended, shown larger", Texture::Format::RGBA32, 40.f / 3.f * 0.5f, {60, 30}},
        // Art first drawn smaller may be growing into place: it keeps its own size.
        {"blended, shown smaller", Texture::Format::RGBA32, 40.f / 3.f, {40, 20}},
    };
    for (const auto& c : cases) {
        auto t = Texture::create(40, 20, c.format);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) t->setPixel(x, y, x < 20 ? kRed : kGreen);
        t->setStatic(true);
        SpriteRenderer* r = addSprite(Sprite::create(t, Vec2(0.5f), c.pixelsPerUnit), {0, 0, 0});
        auto shot = frame();
        int w = 0, h = 0;
        // The size of the GPU copy is asked of SDL, since the texture's own size would not show
        // the scaling.
        SDL_QueryTexture(t->gpuTexture(render_->target()), nullptr, nullptr, &w, &h);
        EXPECT_EQ(Vec2i(w, h), c.copy) << c.what;
        expectColor(*shot, 20, 24, kRed);
        expectColor(*shot, 44, 24, kGreen);
        // The sprite is removed and a frame run, so the next case is drawn without this one on the
        // screen.
        Object::destroy(&r->object());
        step();
    }
}

TEST_F(RenderPixelTest, ArtOffTheViewIsNeitherUploadedNorLoaded) {
    auto sprite = solid(kRed);
    sprite->texture()->setStatic(true);
    bool asked = false;
    auto pending = Texture::unloaded(10, 10);
    // This loader only notes that it was asked and supplies no pixels, which is enough to show
    // that a sprite above the view triggers no load.
    pending->setLoader([&] { asked = true; });
    SpriteRenderer* r = addSprite(sprite, {20.f, 0, 0});
    addSprite(Sprite::create(pending, Vec2(0.5f), 10.f), {0, 20.f, 0});
    // Only its right edge on the view's left one, as a piece of a larger picture lies.
    auto beside = solid(kGreen);
    beside->texture()->setStatic(true);
    // The view reaches 3.2 units to each side. Centred at -3.7 and one unit wide, this sprite ends
    // exactly at -3.2, and touching the edge must not count as being seen.
    addSprite(beside, {-3.7f, 0, 0});
    frame();
    EXPECT_TRUE(sprite->texture()->hasPixels());  // no GPU copy took them
    EXPECT_TRUE(beside->texture()->hasPixels());
    EXPECT_FALSE(asked);
    // Now it spans 2.5 to 3.5 units, partly inside the view. It is drawn at column 62, and the
    // upload takes its pixels.
    r->transform().setPosition({3.f, 0, 0});
    expectColor(*frame(), 62, 24, kRed);
    EXPECT_FALSE(sprite->texture()->hasPixels());
}

TEST_F(RenderPixelTest, TextureLoadsWhenFirstDrawn) {
    auto t = Texture::unloaded(10, 10);
    int calls = 0;
    // The lambda refers to the local pointer instead of copying it; a copy would make the texture
    // own a loader that owns the texture.
    t->setLoader([&] {
        ++calls;
        PixelBuffer pixels(10 * 10 * 4);
        // Writes red and alpha only and counts on the other bytes starting at zero.
        for (std::size_t i = 0; i < pixels.size(); i += 4) pixels[i] = pixels[i + 3] = 255;
        t->fill(10, 10, std::move(pixels), true);
    });
    addSprite(Sprite::create(t, Vec2(0.5f), 10.f), {0, 0, 0});
    expectColor(*frame(), 32, 24, kRed);
    expectColor(*frame(), 32, 24, kRed);
    // The second frame reuses what the first one loaded. The last argument of fill() declared the
    // pixels opaque, which isOpaque() reports below.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(t->isOpaque());
}

TEST_F(RenderPixelTest, PixelsGivenRedAndBlueSwappedDrawAndReadAsTheColoursTheyAre) {
    for (const bool isStatic : {true, false}) {
        auto t = Texture::unloaded(20, 10);
        PixelBuffer pixels(20 * 10 * 4);
        for (int i = 0; i < 20 * 10; ++i) {
            const Color32 c = i % 20 < 10 ? kRed : kGreen;
            // Bytes go in as blue, green, red, alpha, so a red pixel is stored as 0, 0, 255, 255.
            // The last argument of fill() tells the texture about this order.
            pixels[std::size_t(i) * 4 + 0] = c.b;
            pixels[std::size_t(i) * 4 + 1] = c.g;
            pixels[std::size_t(i) * 4 + 2] = c.r;
            pixels[std::size_t(i) * 4 + 3] = 255;
        }
        t->fill(20, 10, std::move(pixels), false, true);
        t->setStatic(isStatic);
        SpriteRenderer* r = addSprite(Sprite::create(t, Vec2(0.5f), 10.f), {0, 0, 0});
        const auto shot = frame();
        expectColor(*shot, 27, 24, kRed);
        expectColor(*shot, 37, 24, kGreen);
        // Reading back is tried only on the non-static texture, as a static one has dropped its
        // pixels once drawn. getPixel() must give the true colours, not the stored byte order.
        if (!isStatic) {
            EXPECT_EQ(t->getPixel(0, 0), kRed);
            EXPECT_EQ(t->getPixel(19, 9), kGreen);
            expectColor(*frame(), 27, 24, kRed);  // read back, it draws the same
        }
        Object::destroy(&r->object());
        step();
    }
}

TEST_F(RenderPixelTest, GradientFillsItsRectangleRowByRowAndOnlyWhereItIsSeen) {
    // Twice as tall as the view: the screen shows its middle half, rows 1:1.
    Object* o = Object::create("Sky");
    auto* g = o->addComponent<GradientRenderer>();
    g->size = {3.2f, 9.6f};
    g->stops = {{0.f, Color::rgba8(255, 0, 0)}, {1.f, Color::rgba8(0, 0, 255)}};
    const auto shot = frame();
    const auto at = [&](float t) { return Color32(g->colorAt(t)); };
    // The gradient is 96 pixel rows high and 24 of them lie above the screen, so the top row
    // begins at 24/96 = 0.25. Half a row more gives its centre, where the colour is taken.
    expectColor(*shot, 32, 47, at(0.25f + 0.5f / 96.f), 2);  // top row of the screen
    expectColor(*shot, 32, 0, at(0.75f - 0.5f / 96.f), 2);   // bottom row
    expectColor(*shot, 32, 24, at(0.5f - 0.5f / 96.f), 2);
    // 3.2 units are 32 pixels, columns 16 to 47: 17 is inside, while 15 and 48 are just outside on
    // either side.
    expectColor(*shot, 17, 24, at(0.5f - 0.5f / 96.f), 2);  // its left edge: 1.6 units in
    expectColor(*shot, 15, 24, kBlue);                      // the background beside it
    expectColor(*shot, 48, 24, kBlue);
}

TEST_F(RenderPixelTest, RadialGradientIsDrawnWhereItIsSeenAndFollowsItsObject) {
    // Wider and taller than the view, so the screen shows a middle part of it.
    Object* o = Object::create("Glow");
    auto* g = o->addComponent<RadialGradientRenderer>();
    g->size = {8.f, 6.f};
    g->radius = 0.4f;
    g->stops = {{0.f, Color::rgba8(255, 0, 0)}, {1.f, Color::rgba8(0, 255, 0)}};
    // The colour at a screen pixel's centre, the rectangle's top left corner 0,0 in uv.
    const auto want = [&](int x, int y) {
        const Vec3 centre = o->transform().position();
        // Undoes the mapping from world to screen. Pixel (32, 24) has its centre at world (0.05,
        // 0.05), which for an object at the origin gives uv (0.506, 0.492); v is subtracted
        // because it runs downwards.
        const Vec2 world((x + 0.5f - 32.f) / 10.f, (y + 0.5f - 24.f) / 10.f);
        const Vec2 uv((world.x - centre.x) / 8.f + 0.5f, 0.5f - (world.y - centre.y) / 6.f);
        return Color32(g->colorAt(uv));
    };
    // The second position moves the left edge to -2.5 units, column 7. The four sample points stay
    // covered, while column 2, checked after the loop, becomes background.
    for (const Vec3 at : {Vec3(0.f), Vec3(1.5f, -0.5f, 0.f)}) {
        o->transform().setPosition(at);
        const auto shot = frame();
        for (const Vec2i p : {Vec2i(32, 24), Vec2i(63, 0), Vec2i(63, 47), Vec2i(10, 40)})
            expectColor(*shot, p.x, p.y, want(p.x, p.y), 2);
    }
    expectColor(*frame(), 2, 24, kBlue);  // left of it, once moved
    // Switched off, its picture goes (its screen was left); on again, it is made anew.
    o->setActive(false);
    expectColor(*frame(), 32, 24, kBlue);
    o->setActive(true);
    o->transform().setPosition(Vec3(0.f));
    expectColor(*frame(), 32, 24, want(32, 24), 2);

    // Clear in the middle, as a lens is: what shows there is what lies behind, and the rim's
    // pieces meet without a gap along every row and column through the middle.
    g->stops = {{0.5f, Color::rgba8(0, 255, 0, 0)}, {0.8f, Color::rgba8(255, 0, 0)}};
    o->transform().setPosition({0.2f, 0.f, 0.f});  // moved, so it is made again
    const auto shot = frame();
    const auto over = [&](int x, int y) {
        const Color c = g->colorAt(
            Vec2((x + 0.5f - 32.f) / 10.f - 0.2f, -(y + 0.5f - 24.f) / 10.f) / Vec2(8.f, 6.f) +
            Vec2(0.5f));
        // Blends the gradient over the blue background by its own alpha, as the renderer should.
        // The uv is worked out as in want(), with the centre at (0.2, 0).
        return Color32(Color::fromVec4(glm::mix(kBlue.toColor().toVec4(), c.toVec4(), c.a)));
    };
    for (int x = 0; x < 64; ++x) expectColor(*shot, x, 24, over(x, 24), 3);
    // The centre at 0.2 units falls on the border between columns 33 and 34, so this column runs
    // right beside the middle. Row 24 likewise lies just above it.
    for (int y = 0; y < 48; ++y) expectColor(*shot, 33, y, over(33, y), 3);
    expectColor(*shot, 34, 24, kBlue);
}
